/*
 * Turns a heading by rotating the half-angle pair (w, y) in its plane, comparing cosines instead
 * of angles. For a way of (1, 0) the target pair is (1, 1) scaled to about (0.707, 0.707), a 45
 * degree half angle for a 90 degree heading.
 */
#include "engine/core/YawTurn.h"

namespace vx {

Quaternion YawTurn::Toward(Quaternion from, float wayX, float wayZ, float maxDegrees, Rate& rate) {
    float toW = 1 + wayZ, toY = wayX;
    const float toLen = std::sqrt(toW * toW + toY * toY);
    if (toLen > 1e-6f) {
        toW = toW / toLen;
        toY = toY / toLen;
    } else {
        toW = 0;
        toY = 1;
    }
    float w = from.w, y = from.y;
    // The shorter way round: the target on the start's side.
    float cosApart = w * toW + y * toY;
    if (cosApart < 0) {
        toW = -toW;
        toY = -toY;
        cosApart = -cosApart;
    }
    if (rate.degrees != maxDegrees) {
        const float half = std::min(maxDegrees, 180.0f) * 0.5f * DEG2RAD;
        rate = {maxDegrees, std::cos(half), std::sin(half)};
    }
    if (cosApart >= rate.cosHalf) return {0, toY, 0, toW};  // within this turn
    // The sign of the cross product tells which way round the target lies.
    const float sinHalf = w * toY - y * toW >= 0 ? rate.sinHalf : -rate.sinHalf;
    const float turnedW = w * rate.cosHalf - y * sinHalf;
    const float turnedY = y * rate.cosHalf + w * sinHalf;
    // Rescaled to unit length so that rounding does not build up over repeated turns.
    const float len = std::sqrt(turnedW * turnedW + turnedY * turnedY);
    return {0, turnedY / len, 0, turnedW / len};
}

}  // namespace vx
