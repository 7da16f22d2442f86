// Bytes -> the save reader, the way the offline file and the backend's account save are read
// (Save::FromJson is what LocalSaveStorage::Load uses). Any std::exception is a refusal that
// Load logs; a crash, a leak, undefined behaviour or another kind of exception is a finding.
// Beyond not crashing:
// - a save that reads writes a text that reads back to the same text;
// - the streaming reader accepts exactly what the tree reader accepts, with the same result
//   (for texts without repeated member names, where the tree keeps the last and streaming the
//   first, both legitimate readings of a malformed file).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "player/Save.h"

namespace {

bool HasRepeatedNames(std::string_view text) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> streamed;
    try {
        streamed = Save::FromJson(text).ToJson();
    } catch (const std::exception&) {
    }
    if (streamed && Save::FromJson(*streamed).ToJson() != *streamed)
        __builtin_trap();

    if (!HasRepeatedNames(text)) {
        std::optional<std::string> tree;
        try {
            tree = Engine::Json::Dump(Save::FromJsonValue(Engine::Json::Parse(text)).ToJsonValue());
        } catch (const std::exception&) {
        }
        if (streamed != tree)
            __builtin_trap();
    }
    return 0;
}
