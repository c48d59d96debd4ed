#pragma once
#include "engine/core/Math.h"

namespace vx::layout {

// World layout of the room (y up, the player's side toward -z, the enemies toward +z).
inline constexpr int CELL_COUNT = 15;
inline constexpr int CELLS_PER_ROW = 5;
inline constexpr float CELL_SPACING_X = 2.2f;
inline constexpr float CELL_SPACING_Z = 2.0f;
inline constexpr float BOARD_FRONT_Z = -2.5f;  // front row of the board
inline constexpr float ENEMY_FRONT_Z = 3.5f;   // front row of the enemy side
inline constexpr int CELL_LAYER = 8;
inline constexpr int BOARD_LAYER = 9;
inline constexpr Vector3 CELL_COLLIDER_SIZE{2.0f, 0.2f, 1.8f};
inline constexpr Vector3 BOARD_CENTER{0, -0.15f, -4.5f};
inline constexpr Vector3 BOARD_SURFACE_SIZE{13.0f, 0.1f, 7.0f};
inline constexpr Vector3 NEXT_ROOM_POSITION{0, 0, 22};
inline constexpr Vector3 PREV_ROOM_POSITION{0, 0, -16};
inline constexpr Vector3 CAMERA_POSITION{0, 15, -17};
inline constexpr float CAMERA_PITCH = 42;  // degrees, looking down toward +z
inline constexpr int CHAPTER_COUNT = 3;
inline constexpr int LEVELS_PER_CHAPTER = 10;

/// Column order from the middle out, so the first cells filled stand in the centre.
inline constexpr int COLUMN_FROM_CENTRE[CELLS_PER_ROW] = {2, 1, 3, 0, 4};

/// Cell i: row i / 5 (0 = front), column from the centre out.
inline Vector3 CellPosition(int i) {
    int row = i / CELLS_PER_ROW, col = COLUMN_FROM_CENTRE[i % CELLS_PER_ROW];
    return {(static_cast<float>(col) - 2) * CELL_SPACING_X, 0,
            BOARD_FRONT_Z - static_cast<float>(row) * CELL_SPACING_Z};
}

/// Enemy slot i: as CellPosition, mirrored across the room (row 0 faces the board).
inline Vector3 EnemySlotPosition(int i) {
    int row = i / CELLS_PER_ROW, col = COLUMN_FROM_CENTRE[i % CELLS_PER_ROW];
    return {(static_cast<float>(col) - 2) * CELL_SPACING_X, 0,
            ENEMY_FRONT_Z + static_cast<float>(row) * CELL_SPACING_Z};
}

/// Fighters are wanted in the front row first, archers in the back row first.
inline int FighterPriority(int i) {
    return i + 1;
}
inline int ArcherPriority(int i) {
    int row = i / CELLS_PER_ROW, inRow = i % CELLS_PER_ROW;
    return (2 - row) * CELLS_PER_ROW + inRow + 1;
}

}  // namespace vx::layout
