#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace vx {

/// Turning about the vertical axis only, without trigonometry per turn: what a unit standing on
/// the floor does to face its way. Such a turn's quaternion is (0, sin h, 0, cos h) for a heading
/// of 2h, so turning toward a heading is turning the unit vector (w, y) in its plane by at most
/// half the turn's largest angle. The sine and cosine of that half angle are worked out only when
/// the largest angle changes (kept in a Rate by the caller).
///
/// The answers are those of Quaternion::RotateTowards(from, LookRotation(way), maxDegrees) up to
/// rounding; a turn that reaches the heading ends on it with the sign on the start's side.
struct YawTurn {
    /// The sine and cosine of half the largest turn, for the largest turn they were made for.
    struct Rate {
        float degrees = -1;
        float cosHalf = 1;
        float sinHalf = 0;
    };

    /// Whether `q` turns about the vertical axis only (either sign of zero), so a turn here
    /// applies to it.
    static bool AboutUp(Quaternion q) { return q.x == 0 && q.z == 0; }

    /// `from` (turning about the vertical only) turned toward facing the unit direction
    /// (wayX, 0, wayZ) across the floor by at most `maxDegrees` (more than 0). The heading looked
    /// for is LookRotation's: half way between +z and the way, a half turn about +y when it is
    /// straight back.
    /// Defined here, inline, because the crowd step turns every agent with it in its inner loop.
    static Quaternion Toward(Quaternion from, float wayX, float wayZ, float maxDegrees, Rate& rate);
};

inline Quaternion YawTurn::Toward(Quaternion from, float wayX, float wayZ, float maxDegrees, Rate& rate) {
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
    const float sinHalf = w * toY - y * toW >= 0 ? rate.sinHalf : -rate.sinHalf;
    const float turnedW = w * rate.cosHalf - y * sinHalf;
    const float turnedY = y * rate.cosHalf + w * sinHalf;
    const float len = std::sqrt(turnedW * turnedW + turnedY * turnedY);
    return {0, turnedY / len, 0, turnedW / len};
}

}  // namespace vx
