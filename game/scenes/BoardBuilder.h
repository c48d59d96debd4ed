#pragma once
#include <vector>

#include "engine/scene/Scene.h"
#include "game/battle/LevelChapter.h"

namespace vx {

class Camera;
class LocationSwitcher;
class MergeEnemySlot;
class MergeGrid;

/// The world of the game scene: where the fight happens and what the board is made of.
struct Room {
    Camera* camera = nullptr;
    LocationSwitcher* switcher = nullptr;
    MergeGrid* grid = nullptr;
    std::vector<MergeEnemySlot*> enemySlots;
    Transform* nextRoom = nullptr;  // where the army walks to after a win
    Transform* prevRoom = nullptr;  // where the next room's enemies come from
};

/// The main camera over the player's side, looking across the room.
Camera* BuildMainCamera(Scene& scene);
/// The thirty rooms under their switcher ("Locations"), in room order, all hidden.
LocationSwitcher* BuildRooms(Scene& scene);
/// The merge board: a backing surface and fifteen cells, three rows of five.
MergeGrid* BuildBoard(Scene& scene);
/// Which enemy cells an enemy army fills first: the lower the number, the sooner.
struct EnemySlotPriority {
    int fighter;
    int archer;
};
/// The game's fifteen enemy cells: fighters wanted in front, archers behind.
std::vector<EnemySlotPriority> GameEnemySlotPriorities();
/// The enemy cells ("EnemySlots"), one per entry of `priorities`, laid out in rows of five from
/// the front.
std::vector<MergeEnemySlot*> BuildEnemySlots(Scene& scene, const std::vector<EnemySlotPriority>& priorities);
/// The two marks the army walks between rooms: "NextRoomPosition" and "PrevRoomPosition".
void BuildRoomExits(Scene& scene, Room& room);
/// Camera, rooms, board, enemy cells and the two room exits, in this order.
Room BuildRoom(Scene& scene);

/// The three chapters of ten levels each, in room order (their coefficients come from the
/// balance tables).
std::vector<LevelChapter> BuildChapters();

}  // namespace vx
