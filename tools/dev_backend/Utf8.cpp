/*
 * Checks UTF-8 one sequence at a time: the lead byte sets the length, the following bytes are
 * tested against it, and whole-text validation hops from sequence to sequence.
 */
#include "Utf8.h"

namespace DevBackend {

std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return 1;
    }
    if (lead < 0xC2 || lead > 0xF4) {
        return 0;  // a continuation byte, an overlong two-byte lead, or beyond U+10FFFF
    }
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // These four leads narrow the range of the second byte: E0 80 80 would be overlong, ED A0 80
    // is the surrogate U+D800, and F4 90 80 80 is U+110000, one past the end.
    const bool overlongOrSurrogate = (lead == 0xE0 && second < 0xA0) ||
                                     (lead == 0xED && second >= 0xA0) ||
                                     (lead == 0xF0 && second < 0x90) ||
                                     (lead == 0xF4 && second >= 0x90);
    return overlongOrSurrogate ? 0 : length;
}

// Empty text counts as valid.
bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace DevBackend
