/*
 * Keeps declined bonus offers as stored levels and shows each one as a side button.
 * ShowRewardEntity writes the level and shows the button, and Start replays the stored keys
 * through it. A press arrives in GetEntity, which notes the unit in the BonusEntityPanel and asks
 * for a video. After the payout the panel's OnAdComplete comes back through PlaceEntity and then
 * DisableAd.
 */
#include "game/progression/BonusEntityReward.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/MediationAds.h"
#include "game/board/MergeGrid.h"
#include "game/core/BattleState.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/BonusEntityRewardButton.h"

namespace vx {

std::string BonusEntityReward::OfferKey(EntityType type) {
    return std::string("RewardEntity_") + ToString(type);
}

// Null for a type without a side button; ShowRewardEntity then returns before it stores anything.
BonusEntityRewardButton* BonusEntityReward::ButtonOf(EntityType type) const {
    if (type == EntityType::Fighter) return fighterButton;
    if (type == EntityType::Archer) return archerButton;
    return nullptr;
}

void BonusEntityReward::Start() {
    for (BonusEntityRewardButton* button : {fighterButton, archerButton}) {
        if (button) button->gameObject->SetActive(false);
    }
    // A declined offer is the player's: it waits in its button across restarts until claimed.
    PreferenceStore& prefs = PreferenceStore::Instance();
    for (EntityType type : {EntityType::Fighter, EntityType::Archer}) {
        const std::string key = OfferKey(type);
        if (!prefs.HasKey(key)) continue;
        const int level = prefs.GetInt(key, 0);
        // Only levels from 1 to MAX_ENTITY_LEVEL are shown; the key of another value is deleted,
        // so the next start does not meet it again.
        if (level < 1 || level > BattleState::MAX_ENTITY_LEVEL) {
            Log::Warning(fmt::format("Stored bonus offer {0} = {1} is no unit level; dropped", key, level));
            prefs.DeleteKey(key);
            continue;
        }
        ShowRewardEntity(type, level);
    }
}

void BonusEntityReward::ShowRewardEntity(EntityType type, int level) {
    BonusEntityRewardButton* button = ButtonOf(type);
    if (!button) return;
    PreferenceStore::Instance().SetInt(OfferKey(type), level);
    // Activating before the level is set is fine: the button's OnEnable reads only its type.
    button->gameObject->SetActive(true);
    const std::vector<std::string>& sprites = type == EntityType::Archer ? archerSprites : fighterSprites;
    if (button->img && !sprites.empty()) {
        // With 5 sprites, level 1 gives index 0 and level 9 is held at index 4. The list must not
        // be empty, as std::clamp needs its upper bound to be at least 0.
        const size_t index =
            static_cast<size_t>(std::clamp(level - 1, 0, static_cast<int>(sprites.size()) - 1));
        button->img->sprite = sprites[index];
    }
    button->level = level;
    button->UpdateLevelText();
}

void BonusEntityReward::DisableAd(EntityType type) {
    PreferenceStore::Instance().DeleteKey(OfferKey(type));
    if (BonusEntityRewardButton* button = ButtonOf(type)) button->gameObject->SetActive(false);
}

void BonusEntityReward::GetEntity(EntityType type, int level) {
    BonusEntityPanel* panel = BonusEntityPanel::Find();
    Log::Info(fmt::format("Bonus offer from the side button: {0}LVL{1}", ToString(type), level));
    if (panel) {
        // The panel stays hidden; it only remembers what the video pays for.
        panel->entityType = type;
        // OnAdComplete reads these two fields to know which unit to place.
        panel->entityLevel = level;
    }
    if (MediationAds* ads = MediationAds::Instance) ads->ShowRewardedAd("", AdRewardType::BonusEntity);
}

void BonusEntityReward::PlaceEntity(EntityType type, int level) {
    MergeGrid* grid = MergeGrid::Instante;
    if (!grid) return;
    if (grid->canMove) {
        grid->AddEntity(type, level, false, -1, true);
    } else {
        // The coroutine carries its own type and level, so the panel may take another offer while
        // this unit waits.
        StartCoroutine(PlaceAfterDrop(type, level));
    }
}

// Looks the grid up again after each frame, because it may go away during the wait; without a grid
// the routine ends and places nothing.
Routine BonusEntityReward::PlaceAfterDrop(EntityType type, int level) {
    while (MergeGrid::Instante && !MergeGrid::Instante->canMove) co_await NextFrame{};
    if (MergeGrid* grid = MergeGrid::Instante) grid->AddEntity(type, level, false, -1, true);
}

}  // namespace vx
