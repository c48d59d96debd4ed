#pragma once
#include "engine/scene/Transform.h"

namespace vx {

/// Transform of a UI element. UI lives in reference-resolution pixels (1080 × 1920, y up from
/// the bottom-left corner): the world position of a UI element is its point on the screen.
/// `anchoredPosition` is the local x and y; `sizeDelta` the element's size; `pivot` the point of
/// the rectangle that sits at the position (0.5, 0.5 = centre).
class RectTransform : public Transform {
public:
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    Vector2 anchoredPosition() const { return {localPosition().x, localPosition().y}; }
    void SetAnchoredPosition(Vector2 p) { SetLocalPosition({p.x, p.y, localPosition().z}); }
    /// Screen rectangle (x, y of the lower-left corner, width, height) in reference pixels.
    void ScreenRect(float& x, float& y, float& w, float& h) const;
};

}  // namespace vx
