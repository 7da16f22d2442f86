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
#include <string>
#include <string_view>

#include "RepeatedNames.h"
#include "engine/core/Json.h"
#include "player/Save.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> streamed;
    try {
        streamed = Save::FromJson(text).ToJson();
    } catch (const std::exception&) {
    }
    if (streamed && Save::FromJson(*streamed).ToJson() != *streamed)
        __builtin_trap();

    if (!FuzzSupport::HasRepeatedNames(text)) {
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
