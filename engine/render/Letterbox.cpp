/*
 * Fits the reference picture into a surface and converts points between the two, flipping y.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

namespace vx {

Letterbox Letterbox::Fit(int surfaceWidth, int surfaceHeight) {
    Letterbox box;
    const float w = static_cast<float>(std::max(surfaceWidth, 1));
    const float h = static_cast<float>(std::max(surfaceHeight, 1));
    // The tighter side decides: 1080 × 2400 gives min(1, 1.25) = 1, so the picture is 1920 tall
    // with bars of 240.
    box.scale = std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
    box.width = REFERENCE_WIDTH * box.scale;
    box.height = REFERENCE_HEIGHT * box.scale;
    box.x = (w - box.width) * 0.5f;
    box.y = (h - box.height) * 0.5f;
    return box;
}

Vector2 Letterbox::ToReference(Vector2 surface) const {
    // A default box has scale 0, which must not divide.
    if (scale <= 0) return {};
    return {(surface.x - x) / scale, REFERENCE_HEIGHT - (surface.y - y) / scale};
}

Vector2 Letterbox::ToSurface(Vector2 reference) const {
    return {x + reference.x * scale, y + (REFERENCE_HEIGHT - reference.y) * scale};
}

bool Letterbox::Contains(Vector2 surface) const {
    return surface.x >= x && surface.x < x + width && surface.y >= y && surface.y < y + height;
}

}  // namespace vx
