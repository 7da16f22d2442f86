#pragma once
// For the fuzz targets that hold the streaming readers to the tree readers: the two agree only
// on texts where no object repeats a member name (the tree keeps the last of the repeats, the
// streaming reader the first; both are fair readings of a malformed file).
#include <cstddef>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace FuzzSupport {

// True when some object in the text names a member twice. A text that does not parse counts
// by what was read before the parse failed.
inline bool HasRepeatedNames(std::string_view text) {
    std::vector<std::set<std::string>> names;
    bool repeated = false;
    try {
        (void)Engine::Json::Value::parse(
            text.begin(), text.end(),
            [&](int depth, nlohmann::json::parse_event_t event, Engine::Json::Value& parsed) {
                auto d = static_cast<size_t>(depth);
                if (event == nlohmann::json::parse_event_t::object_start) {
                    if (names.size() <= d + 1)
                        names.resize(d + 2);
                    names[d + 1].clear();
                } else if (event == nlohmann::json::parse_event_t::key) {
                    if (names.size() <= d)
                        names.resize(d + 1);
                    if (!names[d].insert(parsed.get<std::string>()).second)
                        repeated = true;
                }
                return true;
            });
    } catch (const std::exception&) {
    }
    return repeated;
}

}  // namespace FuzzSupport
