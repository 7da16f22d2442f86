#pragma once
// 32-bit cash arithmetic that wraps on overflow instead of being undefined. Real amounts stay
// far below the limit; a doctored save with billions of pieces must not crash the reader.
#include <cstdint>

namespace Money::Detail {

inline int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace Money::Detail
