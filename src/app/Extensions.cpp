/*
 * Rotates points, repairs UTF-8 text and holds the shared random generator. GetString walks the
 * bytes, asking SequenceLength at each position whether to copy a sequence or replace it. GetBytes
 * goes through GetString, so malformed input is repaired in both directions.
 */
#include "app/Extensions.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Corvex::Utils {

Engine::Vector2 Extensions::RotateAroundPoint(Engine::Vector2 vector2, Engine::Vector2 point,
                                              float angle) {
    // Sine and cosine take radians. Turning (2, 0) about (1, 0) by 90 degrees gives roughly (1,
    // 1).
    const float radians = angle * (Engine::Mathf::PI / 180.0f);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float dx = vector2.x - point.x;
    const float dy = vector2.y - point.y;
    return {point.x + c * dx - s * dy, point.y + s * dx + c * dy};
}

namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is ill-formed; `bad` then
// receives the length of its maximal subpart (at least 1), which becomes one U+FFFD.
std::size_t SequenceLength(const std::uint8_t* p, std::size_t n, std::size_t& bad) {
    // Reads without a length check, so n must be at least 1; GetString's loop condition ensures
    // it.
    const std::uint8_t b0 = p[0];
    bad = 1;
    if (b0 < 0x80)
        return 1;
    std::size_t len;
    std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    // C0 and C1 are excluded because they could only begin overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (k >= n)
            return 0;
        const std::uint8_t b = p[k];
        const std::uint8_t l = k == 1 ? lo : 0x80;
        const std::uint8_t h = k == 1 ? hi : 0xBF;
        if (b < l || b > h)
            return 0;
        // The prefix up to here is valid, so a later failure replaces it as one unit: E2 82 41
        // gives bad = 2, and 41 is then read afresh.
        bad = k + 1;
    }
    return len;
}

}  // namespace

std::string Extensions::GetString(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t bad = 1;
        const std::size_t len = SequenceLength(bytes.data() + i, bytes.size() - i, bad);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Since bad is at least 1, the loop advances even on malformed input.
            i += bad;
        } else {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), len);
            i += len;
        }
    }
    return out;
}

std::vector<std::uint8_t> Extensions::GetBytes(std::string_view str) {
    const std::string text = GetString(std::vector<std::uint8_t>(str.begin(), str.end()));
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

Engine::SeededGenerator& Extensions::Rng() {
    static Engine::SeededGenerator rng;
    return rng;
}

}  // namespace Corvex::Utils
