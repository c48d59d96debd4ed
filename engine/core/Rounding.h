#pragma once
#include <climits>
#include <cmath>

namespace vx {

/// Rounds to the nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4).
/// NaN and values beyond the int range give INT_MIN, like the platform this game grew up on.
inline int RoundToInt(double v) {
    if (std::isnan(v) || v >= 2147483648.0 || v < -2147483648.5) return INT_MIN;
    double r = std::nearbyint(v);  // default rounding mode is round-half-even
    return static_cast<int>(r);
}

/// Rounds half to even like RoundToInt, but a value beyond the int range gives the nearest int
/// (INT_MAX or INT_MIN) and NaN gives 0: for sums the player owns, which must never wrap.
inline int RoundToIntSaturated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(std::nearbyint(v));
}

/// a + b, held at INT_MAX or INT_MIN instead of overflowing (gold and experience).
inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

/// a × b, held at INT_MAX or INT_MIN instead of overflowing.
inline int SaturatingMultiply(int a, int b) {
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? INT_MIN : INT_MAX;
}

}  // namespace vx
