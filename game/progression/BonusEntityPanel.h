#pragma once
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace vx {

/// The bonus unit offer shown from the HUD.
class BonusEntityPanel : public Behaviour {
public:
    EntityType offeredType = EntityType::Fighter;
    int offeredLevelIndex = 0;

    void InitializeEntity(EntityType type, int levelIndex);
};

}  // namespace vx
