#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace vx {

/// The keys the game reads. Keyboards and game controllers report into the same keys (the
/// controller's d-pad as the arrows, A as Return, B as Backspace, the shoulder buttons as Tab
/// and Shift+Tab), so every control works alike on both.
enum class Key { Escape, Return, Space, Backspace, Up, Down, Left, Right, Tab, BackTab };

/// Touches and keys as the game reads them during a frame, and the feed through which the
/// platform (the window's events, the automation protocol, tests) reports them.
///
/// Frames: the app calls NewFrame() once before each engine frame and then reports that frame's
/// events. A press is seen as Began in the frame it is reported, Moved or Stationary in the
/// frames after, Ended in the frame of the release, and is gone the frame after that. A press
/// and release reported in the same frame are seen as Began, then Ended in the next frame, so
/// a quick click is never lost. Main thread only.
class Input {
public:
    static constexpr int MAX_TOUCHES = 10;

    /// Touches in this frame, those that ended in it included.
    static int touchCount();
    /// The index-th touch of this frame, in the order the fingers went down; a default Touch
    /// (fingerId -1) for an index out of range.
    static Touch GetTouch(int index);

    /// Held down.
    static bool GetKey(Key key);
    /// Pressed in this frame.
    static bool GetKeyDown(Key key);
    /// Released in this frame.
    static bool GetKeyUp(Key key);
    /// Some key was pressed in this frame (what reads keys every frame looks no further).
    static bool AnyKeyDown();

    /// Starts a frame: drops the touches that ended or were cancelled, marks the others
    /// Stationary until they move, and clears the key presses and releases of the last frame.
    static void NewFrame();
    /// A finger (or mouse button) went down; ignored while that finger is already down.
    static void PressTouch(int fingerId, Vector2 position);
    /// The finger moved (Moved in this frame, unless the touch has only just begun).
    static void MoveTouch(int fingerId, Vector2 position);
    /// The finger went up at `position`: Ended in this frame, or in the next for a touch that
    /// began in this one, so that its Began is seen.
    static void ReleaseTouch(int fingerId, Vector2 position);
    /// The system took the finger away: Canceled, with the same timing as ReleaseTouch.
    static void CancelTouch(int fingerId);
    /// Key repeats (a press while held) are ignored.
    static void PressKey(Key key);
    /// A key went up; ignored when it was not held.
    static void ReleaseKey(Key key);
    /// Text typed in this frame (UTF-8), as the keyboard's layout produced it; at most
    /// MAX_TYPED_BYTES a frame, the rest is dropped. Valid until the next NewFrame.
    static std::string_view TypedText();
    static constexpr int MAX_TYPED_BYTES = 63;
    /// Text the keyboard produced (the window's text input, the automation protocol, tests).
    static void TypeText(std::string_view utf8);
    /// Forgets every touch and key, as at start-up.
    static void Reset();
};

}  // namespace vx
