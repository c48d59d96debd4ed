#include "game/battle/GamemodesPanel.h"

#include "engine/scene/GameObject.h"
#include "game/board/MergeGrid.h"

namespace vx {

void GamemodesPanel::OpenGameModes() {
    // Only while the board is idle: never in the middle of a drag or a drop.
    MergeGrid* grid = MergeGrid::Instante;
    if (grid && (!grid->canMove || grid->isDrag)) return;
    if (gameModesPanel) gameModesPanel->SetActive(true);
}

}  // namespace vx
