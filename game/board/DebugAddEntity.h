#pragma once
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace vx {

/// A tester's control: puts a unit of a set type and level on the first empty cell.
class DebugAddEntity : public Behaviour {
public:
    EntityType entityType = EntityType::Fighter;
    int entityLevel = 1;

    void AddEntity();
};

}  // namespace vx
