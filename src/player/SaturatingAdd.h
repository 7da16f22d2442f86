#pragma once
// Sums kept in 32-bit integers (cents, scores) can be fed absurd values from a damaged or
// hand-edited save; adding to them then must not overflow, which in C++ is undefined. The sum
// stops at the 32-bit limits instead.
#include <cstdint>
#include <limits>

namespace PlayerDetail {

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace PlayerDetail
