#pragma once
#include "engine/scene/Component.h"

namespace vx {
class Entity;
}

namespace vx {

/// The drag hand of the tutorial's merge step: repeatedly slides on the HUD from the screen
/// point of the first unit to that of the second.
class TutorialMergeHand : public Behaviour {
public:
    float speed = 900;  // reference pixels per second
    Entity* firstEntity = nullptr;
    Entity* secondEntity = nullptr;
    Transform* tr = nullptr;

    void Awake() override;
    void Update() override;
    /// Sets the unit the drag ends on and puts the hand on the first unit at once.
    void SetSecondTarget(Entity* ent);
};

}  // namespace vx
