#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

/// A rectangle drawn over its RectTransform: a sprite (or a plain colour when `sprite` is empty)
/// tinted by `color`, possibly only partly filled. A disabled Image is not drawn.
class Image : public Behaviour {
public:
    Image() { drawKind_ = DrawKind::Image; }
    enum class FillMethod {
        None,        // the whole rectangle
        Horizontal,  // the left fillAmount of the width
        Radial,      // a pie of fillAmount × 360°, clockwise from the top
    };

    std::string sprite;  // a name the renderer resolves (an art file or a drawn-in-code sprite)
    Color color = Color::White();
    float fillAmount = 1;  // 0..1; values outside are drawn clamped
    FillMethod fillMethod = FillMethod::None;
    /// Where a radial fill starts, in degrees clockwise from the top (a sector of a wheel).
    float fillOrigin = 0;
    bool preserveAspect = false;  // fit the sprite inside the rectangle without stretching
    /// Takes clicks: buttons drawn under it cannot be pressed through it (a modal backdrop).
    bool raycastTarget = false;

    /// fillAmount clamped to 0..1, as drawn.
    float DrawnFill() const { return Mathf::Clamp01(fillAmount); }
};

}  // namespace vx
