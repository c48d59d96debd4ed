#include "game/progression/BonusEntityPanel.h"

#include "engine/store/PreferenceStore.h"
#include "game/board/MergeGrid.h"

namespace vx {

void BonusEntityPanel::InitializeEntity(EntityType type, int levelIndex) {
    offeredType = type;
    offeredLevelIndex = levelIndex;
}

void BonusEntityPanel::OnAdComplete() {
    gameObject->SetActive(false);
    if (MergeGrid* grid = MergeGrid::Instante)
        grid->AddEntity(offeredType, offeredLevelIndex, false, -1, true);
    // The paid offer also consumes any stored side offer of the same type.
    PreferenceStore::Instance().DeleteKey(std::string("RewardEntity_") + ToString(offeredType));
}

void BonusEntityPanel::OnAdFail() {
    gameObject->SetActive(false);
}

}  // namespace vx
