#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// A UI element that takes clicks (Button, Toggle). UiHit finds them under a screen point.
class Selectable : public Behaviour {
public:
    bool interactable = true;

    /// Interactable, enabled and on an object active in a running scene.
    bool IsClickable() const;
    /// Handles a click; false (and nothing happens) when the element is not clickable.
    virtual bool Click() = 0;
};

}  // namespace vx
