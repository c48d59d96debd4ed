#pragma once
#include "engine/core/Math.h"

namespace vx {

enum class TouchPhase {
    Began,       // the finger went down in this frame
    Moved,       // it moved in this frame
    Stationary,  // it is down and did not move in this frame
    Ended,       // it was lifted in this frame; the touch is gone in the next
    Canceled,    // the platform took it away (focus lost) in this frame; gone in the next
};

/// One finger (or the mouse, finger 0) as seen in the current frame.
struct Touch {
    int fingerId = -1;
    Vector2 position;       // reference pixels, y up from the bottom-left
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace vx
