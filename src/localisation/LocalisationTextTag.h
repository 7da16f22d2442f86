#pragma once
// A key asset for localised widgets: the key is the asset's own name in capitals.
#include <string>
#include <string_view>
#include <utility>

namespace Corvex::Localisation {

class LocalisationTextTag {
public:
    explicit LocalisationTextTag(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // The name upper-cased by the casing rules of the current culture, read at each call so
    // that it follows a change of culture.
    std::string Id() const;
    // The translation of Id().
    std::string T() const;

private:
    std::string name_;
};

}  // namespace Corvex::Localisation
