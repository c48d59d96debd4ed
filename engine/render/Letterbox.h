#pragma once
#include "engine/core/Math.h"

namespace vx {

/// Where the game's 9:16 picture sits inside a surface of any shape: the largest rectangle of
/// the reference aspect (REFERENCE_WIDTH × REFERENCE_HEIGHT), centred, with bars on the two
/// remaining sides. Surface pixels have y down from the top-left; reference pixels have y up
/// from the bottom-left.
struct Letterbox {
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;

    float x = 0, y = 0;  // top-left corner of the picture in surface pixels
    float width = 0, height = 0;
    float scale = 0;  // surface pixels per reference pixel

    /// The picture inside a surface of `surfaceWidth` × `surfaceHeight` pixels.
    static Letterbox Fit(int surfaceWidth, int surfaceHeight);

    /// A surface pixel (y down) as a reference point (y up). Points in the bars land outside
    /// 0..1080 × 0..1920.
    Vector2 ToReference(Vector2 surface) const;
    /// A reference point (y up) as a surface pixel (y down).
    Vector2 ToSurface(Vector2 reference) const;
    /// Whether a surface pixel lies on the picture (not in the bars).
    bool Contains(Vector2 surface) const;
};

}  // namespace vx
