// The room of the game scene: camera, the thirty rooms, the board and the enemy side.
#include "game/scenes/BoardBuilder.h"

#include <fmt/format.h>

#include "engine/input/BoxCollider.h"
#include "engine/input/Camera.h"
#include "engine/input/LayerMask.h"
#include "game/battle/CameraScreenSize.h"
#include "game/battle/LocationSwitcher.h"
#include "game/board/MergeEnemySlot.h"
#include "game/board/MergeGrid.h"
#include "game/board/MergeSlot.h"
#include "game/scenes/CrowdBuilder.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/SceneLayout.h"

namespace vx {

using namespace layout;

Camera* BuildMainCamera(Scene& scene) {
    GameObject* camObj = scene.CreateObject("Main Camera");
    // The camera has no parent, so these local values are its world position and rotation as well.
    camObj->transform->SetLocalPosition(CAMERA_POSITION);
    camObj->transform->SetLocalRotation(Quaternion::Euler(CAMERA_PITCH, 0, 0));
    auto* cam = camObj->AddComponent<Camera>();
    cam->isMain = true;
    camObj->AddComponent<CameraScreenSize>();
    return cam;
}

// The loop index is both the LocationName value and the child's place under "Locations", so child
// i is room i. BuildChapters counts through the same numbers; reordering the rooms changes which
// level is fought where.
LocationSwitcher* BuildRooms(Scene& scene) {
    GameObject* rooms = scene.CreateObject("Locations");
    for (int i = 0; i < LOCATION_COUNT; ++i) {
        GameObject* room = scene.CreateObject(ToString(static_cast<LocationName>(i)), rooms->transform);
        AddRoomArt(*room, static_cast<LocationName>(i));
        AddCrowd(scene, *room, static_cast<LocationName>(i));
        room->SetActive(false);
    }
    // Added last, when all the rooms are already children of the object it sits on.
    return rooms->AddComponent<LocationSwitcher>();
}

MergeGrid* BuildBoard(Scene& scene) {
    GameObject* boardObj = scene.CreateObject("MergeGrid");
    GameObject* backing = scene.CreateObject("BoardSurface", boardObj->transform);
    backing->layer = BOARD_LAYER;
    backing->transform->SetLocalPosition(BOARD_CENTER);
    auto* surface = backing->AddComponent<BoxCollider>();
    surface->size = BOARD_SURFACE_SIZE;
    AddBoardArt(*backing, BOARD_SURFACE_SIZE);
    // The cells get a parent of their own because allGrids points at it: its children are the
    // cells alone, in index order, without the backing surface.
    GameObject* cells = scene.CreateObject("Cells", boardObj->transform);
    for (int i = 0; i < CELL_COUNT; ++i) {
        GameObject* cell = scene.CreateObject(fmt::format("Cell{}", i), cells->transform);
        cell->layer = CELL_LAYER;
        cell->transform->SetLocalPosition(CellPosition(i));
        cell->AddComponent<BoxCollider>()->size = CELL_COLLIDER_SIZE;
        AddCellArt(*cell, *cell->AddComponent<MergeSlot>());
    }
    auto* grid = boardObj->AddComponent<MergeGrid>();
    grid->allGrids = cells->transform;
    // The mask takes in both layers, so a query with it can meet the backing surface in the gaps
    // between cells as well as a cell itself.
    grid->_mergeSlotLayerMask = LayerMask::GetMask({CELL_LAYER, BOARD_LAYER});
    return grid;
}

// Entry i belongs to enemy cell i: BuildEnemySlots uses the same index for the priorities and the
// position.
std::vector<EnemySlotPriority> GameEnemySlotPriorities() {
    std::vector<EnemySlotPriority> priorities;
    for (int i = 0; i < CELL_COUNT; ++i) priorities.push_back({FighterPriority(i), ArcherPriority(i)});
    return priorities;
}

// The number of entries decides the number of cells, and the result keeps their order. An empty
// list gives the bare "EnemySlots" parent and an empty result.
std::vector<MergeEnemySlot*> BuildEnemySlots(Scene& scene, const std::vector<EnemySlotPriority>& priorities) {
    GameObject* enemySide = scene.CreateObject("EnemySlots");
    std::vector<MergeEnemySlot*> enemySlots;
    for (size_t i = 0; i < priorities.size(); ++i) {
        GameObject* slot = scene.CreateObject(fmt::format("EnemySlot{}", i), enemySide->transform);
        slot->transform->SetLocalPosition(EnemySlotPosition(static_cast<int>(i)));
        auto* s = slot->AddComponent<MergeEnemySlot>();
        s->fighterPriority = priorities[i].fighter;
        s->archerPriority = priorities[i].archer;
        AddEnemySlotArt(*slot);
        enemySlots.push_back(s);
    }
    return enemySlots;
}

// BuildRoomExits comes last and fills the two fields still null, nextRoom and prevRoom, in the
// Room it is handed.
Room BuildRoom(Scene& scene) {
    Room room;
    room.camera = BuildMainCamera(scene);
    room.switcher = BuildRooms(scene);
    room.grid = BuildBoard(scene);
    room.enemySlots = BuildEnemySlots(scene, GameEnemySlotPriorities());
    BuildRoomExits(scene, room);
    return room;
}

void BuildRoomExits(Scene& scene, Room& room) {
    GameObject* nextRoom = scene.CreateObject("NextRoomPosition");
    nextRoom->transform->SetLocalPosition(NEXT_ROOM_POSITION);
    room.nextRoom = nextRoom->transform;
    GameObject* prevRoom = scene.CreateObject("PrevRoomPosition");
    prevRoom->transform->SetLocalPosition(PREV_ROOM_POSITION);
    room.prevRoom = prevRoom->transform;
}

// Numbers the levels straight through the chapters. With ten levels each, chapter index 2 and
// level index 3 give room 2 * 10 + 3 = 23. The chapters together must not ask for more rooms than
// LOCATION_COUNT, since the cast to LocationName checks nothing.
std::vector<LevelChapter> BuildChapters() {
    std::vector<LevelChapter> chapters;
    for (int c = 0; c < CHAPTER_COUNT; ++c) {
        LevelChapter chapter;
        for (int l = 0; l < LEVELS_PER_CHAPTER; ++l)
            chapter.levels.push_back({static_cast<LocationName>(c * LEVELS_PER_CHAPTER + l), ""});
        chapters.push_back(chapter);
    }
    return chapters;
}

}  // namespace vx
