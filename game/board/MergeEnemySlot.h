#pragma once
#include "engine/scene/Component.h"

namespace vx {
class Entity;
}

namespace vx {

/// An enemy cell: where the level controller puts an enemy, ranked per unit type
/// (1 is the most wanted; below 1 the cell is closed to that type).
class MergeEnemySlot : public Behaviour {
public:
    int fighterPriority = 1;
    int archerPriority = 1;
    Entity* entity = nullptr;
};

}  // namespace vx
