#pragma once
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

/// The bonus unit offer shown from the HUD.
class BonusEntityPanel : public Singleton<BonusEntityPanel> {
public:
    EntityType offeredType = EntityType::Fighter;
    int offeredLevelIndex = 0;  // the offered unit's level

    void InitializeEntity(EntityType type, int levelIndex);
    /// The rewarded video for the offer paid out: the unit goes on the first free cell.
    void OnAdComplete();
    /// The video ended without paying (also called after a payout): the panel hides.
    void OnAdFail();
};

}  // namespace vx
