#pragma once
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

class BonusEntityRewardButton;

/// The lobby's two side buttons that keep a declined bonus offer (fighters on the left, archers
/// on the right), one per type, claimable for a rewarded video. The offers are kept in the
/// preferences "RewardEntity_Fighter" and "RewardEntity_Archer" (the offered level) and come
/// back after a restart.
class BonusEntityReward : public Singleton<BonusEntityReward> {
public:
    BonusEntityRewardButton* fighterButton = nullptr;
    BonusEntityRewardButton* archerButton = nullptr;
    std::vector<std::string> fighterSprites;  // element level - 1: a unit of that level
    std::vector<std::string> archerSprites;

    /// Hides both buttons, then shows those whose offer is stored.
    void Start() override;

    /// Stores the offer of a type and shows its button with the unit's picture.
    void ShowRewardEntity(EntityType type, int level);
    /// Forgets the offer of a type and hides its button.
    void DisableAd(EntityType type);
    /// A side button's claim: the rewarded video for the stored offer, no availability test.
    void GetEntity(EntityType type, int level);
    /// Puts a paid-out bonus unit on the first free cell; while a drop is animating it waits for
    /// the drop to end, so the unit cannot land on the cell the drop is about to fill.
    void PlaceEntity(EntityType type, int level);

    /// "RewardEntity_Fighter" or "RewardEntity_Archer".
    static std::string OfferKey(EntityType type);

private:
    BonusEntityRewardButton* ButtonOf(EntityType type) const;
    Routine PlaceAfterDrop(EntityType type, int level);
};

}  // namespace vx
