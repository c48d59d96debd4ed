#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace vx {

class Outline;
class Selectable;

/// Keyboard and game-controller play over the buttons on screen. Tab and BackTab (the
/// controller's shoulder buttons) move a focus ring over the buttons nothing covers, in reading
/// order; the arrows (the d-pad) move it to the nearest button that way; Return or Space (A)
/// presses the button in focus as a click would; Backspace (B) presses the uncovered close
/// button of the top panel. While a text field takes the keyboard, its keys are its own.
///
/// Another control may take the arrows and Return (the board cursor in the lobby): when the
/// ring shows and an arrow is pressed while `otherControl` answers true, the ring hides and
/// leaves the keys to it until Tab brings the ring back. Nothing is computed, and nothing
/// shows, until a key of its own is pressed, so mouse play pays nothing for it.
class FocusRing : public Behaviour {
public:
    /// Drawn around the element in focus.
    Outline* ring = nullptr;
    float padding = 10;  // reference pixels between the element and the ring
    /// True when another control can take the arrows and Return now.
    std::function<bool()> otherControl;

    /// Whether the ring shows and takes Return (otherwise another control may have the keys).
    bool Showing() const { return showing_; }
    /// The element in focus while the ring shows, or null.
    Selectable* Focused() const { return showing_ ? focused_ : nullptr; }

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    /// Before the board cursor, which reads the same keys and asks Showing().
    int ExecutionOrder() const override { return -30; }

private:
    /// The uncovered elements now, in reading order.
    const std::vector<Selectable*>& Refresh();
    /// Keeps the focus on an element that can still be reached, or moves it to the first one.
    void Revalidate();
    void Step(int direction);
    /// Moves to the nearest element in the arrow's direction (x, y in screen terms, y up).
    void MoveToward(float dx, float dy);
    void PressBack();

    bool showing_ = false;
    Selectable* focused_ = nullptr;
    std::vector<Selectable*> list_;
};

}  // namespace vx
