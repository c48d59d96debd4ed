#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {
class EntityHealthIndicator;
}

namespace vx {

/// Hands out one bar per unit at the start of a fight and collects them at the result.
class EntityHealthIndicatorController : public Behaviour {
public:
    Transform* parent = nullptr;
    Color playerColor{0.2f, 0.85f, 0.3f, 1};
    Color enemyColor{0.9f, 0.2f, 0.2f, 1};
    std::vector<EntityHealthIndicator*> allIndicators;

    /// A pooled health bar over every unit of both armies, in each army's colour (fight start).
    void SpawnIndicators();
    /// Every bar back to the pool (fight end).
    void DisableIndicators();

private:
    EntityHealthIndicator* SpawnIndicator();
};

}  // namespace vx
