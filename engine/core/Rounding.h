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

}  // namespace vx
