#pragma once
// The settings the crash-safety test of the settings file writes, one after another: step N
// sets "Payload" to PayloadOf(N) and then "Sequence" to N. The payload's length changes from
// step to step (up to some 24 KiB), so that writes take a while and a kill lands in one.
#include <cstdint>
#include <string>

namespace SettingsWriter {

inline std::string PayloadOf(std::int32_t step) {
    const std::uint32_t mixed = static_cast<std::uint32_t>(step) * 2654435761u;
    std::string text(mixed % 24000u, static_cast<char>('a' + step % 26));
    return std::to_string(step) + ":" + text;
}

}  // namespace SettingsWriter
