#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// Lets an animation event switch its own object off.
class AnimatorObjectDisabler : public Behaviour {
public:
    AnimatorObjectDisabler() {
        RegisterMethod("DisableObject", [this] { DisableObject(); });
    }
    void DisableObject() { gameObject->SetActive(false); }
};

}  // namespace vx
