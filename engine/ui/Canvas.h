#pragma once
#include "engine/scene/Component.h"

namespace vx {

enum class CanvasRenderMode {
    ScreenSpaceOverlay,  // drawn over the world, in reference pixels
};

/// The root of a UI tree. Everything under it is drawn over the world in reference pixels
/// (REFERENCE_WIDTH × REFERENCE_HEIGHT, y up from the bottom-left), in hierarchy order (later
/// children on top). Canvases are stacked by sortingOrder, higher on top; a disabled canvas
/// draws nothing and takes no clicks.
class Canvas final : public Behaviour {
public:
    Canvas() { drawKind_ = DrawKind::Canvas; }
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;

    int sortingOrder = 0;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
};

}  // namespace vx
