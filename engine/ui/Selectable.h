#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// A UI element that takes clicks (Button, Toggle). UiHit finds them under a screen point.
class Selectable : public Behaviour {
public:
    bool interactable = true;
    /// Closes the panel it sits on (a close or decline button): the back key of the keyboard
    /// and the game controller presses the uncovered one.
    bool cancel = false;

    /// Interactable, enabled and on an object active in a running scene.
    bool IsClickable() const;
    /// Handles a click; false (and nothing happens) when the element is not clickable.
    virtual bool Click() = 0;
};

}  // namespace vx
