#pragma once
// Counters and sums of stored values: a stored value may sit at the limit of its type (a save file
// edited by hand, years of play), and a sum past the limit stays at the limit instead of wrapping
// round to a negative number.
#include <cstdint>
#include <limits>

namespace Engine {

inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    std::int32_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

inline std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) {
    std::int32_t difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

} // namespace Engine
