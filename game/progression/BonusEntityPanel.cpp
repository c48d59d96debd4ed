#include "game/progression/BonusEntityPanel.h"

namespace vx {

void BonusEntityPanel::InitializeEntity(EntityType type, int levelIndex) {
    offeredType = type;
    offeredLevelIndex = levelIndex;
}

}  // namespace vx
