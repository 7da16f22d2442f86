#pragma once
// A translated text with its placeholders ({0}, {1}, ...) filled in. A translation that lost
// or garbled its placeholders shows as it stands instead of failing.
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "localisation/LocalisationManager.h"

namespace Corvex::Localisation {

template <typename... Args>
std::string TranslateFormat(std::string_view key, const Args&... args) {
    const std::string text = LocalisationManager::T(key);
    try {
        return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error&) {
        return text;
    }
}

}  // namespace Corvex::Localisation
