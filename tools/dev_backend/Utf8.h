#pragma once
// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
#include <cstddef>
#include <string_view>

namespace DevBackend {

// The length of the well-formed sequence that starts at `at`, or 0 when none does there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

bool IsValidUtf8(std::string_view text);

}  // namespace DevBackend
