#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"

namespace vx {

/// A UI element that takes clicks (Button, Toggle). UiHit finds them under a screen point.
class Selectable : public Behaviour {
public:
    Selectable() { drawKind_ = DrawKind::Selectable; }
    bool interactable = true;
    /// Closes the panel it sits on (a close or decline button): the back key of the keyboard
    /// and the game controller presses the uncovered one.
    bool cancel = false;
    /// Held down now by the finger (or mouse button) that went down on it: drawn pressed.
    bool held = false;
    /// Called when the element is pressed while it shows but cannot act (not interactable):
    /// what it does instead, such as saying why.
    UiEvent<> onRefused;

    /// Interactable, enabled and on an object active in a running scene.
    bool IsClickable() const;
    /// Handles a click; false (and nothing happens) when the element is not clickable.
    virtual bool Click() = 0;
    /// A press on the element while it shows (active and enabled) but is not interactable:
    /// calls onRefused and returns true; false (nothing happens) otherwise.
    bool Refuse();
};

}  // namespace vx
