#pragma once
#include "engine/scene/Component.h"

namespace vx {
class Entity;
}

namespace vx {

/// Sits on the unit's animated model and forwards the animation events to the unit.
class EntityAnimator : public Behaviour {
public:
    Entity* entity = nullptr;

    EntityAnimator();
    void AttackVFX();
    void Attack();
    void DisableEntity();
};

}  // namespace vx
