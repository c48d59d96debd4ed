#pragma once
#include "engine/scene/Component.h"

namespace vx {
class Entity;
}

namespace vx {

/// The drag hand of the tutorial's merge step.
class TutorialMergeHand : public Behaviour {
public:
    Entity* firstEntity = nullptr;
    Entity* secondEntity = nullptr;
    float speed = 900;

    void SetSecondTarget(Entity* ent) { secondEntity = ent; }
};

}  // namespace vx
