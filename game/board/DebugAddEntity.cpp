/*
 * Hands the set type and level to the current grid; without one, does nothing.
 */
#include "game/board/DebugAddEntity.h"

#include "game/board/MergeGrid.h"

namespace vx {

void DebugAddEntity::AddEntity() {
    if (MergeGrid* grid = MergeGrid::Instante) grid->AddEntity(entityType, entityLevel, false, -1, true);
}

}  // namespace vx
