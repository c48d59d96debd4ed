#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/LayerMask.h"
#include "engine/routine/Routine.h"
#include "game/board/MergeEnemySlot.h"
#include "game/board/MergeSlot.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

class RecycleSlot;

/// The merge board: drag, move, swap and merge in the lobby; the store of the player's army.
class MergeGrid : public Singleton<MergeGrid> {
public:
    static constexpr int MAX_SLOT_INDEX = 15;

    Transform* allGrids = nullptr;
    Color _defaultColor{1, 1, 1, 1};
    Color _selectColor{0.55f, 1, 0.55f, 1};
    Color _replaceColor{1, 0.8f, 0.35f, 1};
    LayerMask _mergeSlotLayerMask;
    bool isDrag = false;
    bool canMove = true;
    std::vector<MergeSlot*> _allGridSlots = std::vector<MergeSlot*>(15, nullptr);
    int _currentSelectIndex = -1;
    int _lastSelectIndex = -1;
    /// The recycle slot beside the board, or null (a board without one).
    RecycleSlot* recycleSlot = nullptr;

    void Awake() override;
    void Update() override;

    /// Puts a new unit on the board: slotIndex -1 = first empty cell, 0..15 = that cell
    /// (replacing its unit). cloudVfx shows its arrival (and unlocks a first-time card on a given
    /// cell); saveData saves afterwards.
    void AddEntity(EntityType entityType, int entityLvl, bool cloudVfx, int slotIndex, bool saveData);
    /// Puts every unit back on its own cell after a fight.
    void EntityToGrid();
    /// Removes every unit and saves (debug).
    void ClearGrid();
    void OnDataLoaded(SaveData saveData);
    bool HaveEmptySlots() const;
    /// Units on the board.
    int GetEntityCount() const;

    /// The unit dragged from the first cell may be put on the second: back on its own cell, or
    /// onto an empty one. -1 (no cell) never.
    bool CanPlace(int firstSelectIndex, int secondSelectIndex) const;
    /// The two cells hold equal units (kind and level) below the top level, so they merge.
    bool CanMerge(int firstSelectIndex, int secondSelectIndex) const;
    /// Whether a finger on the board would drag now: in the lobby, no drop playing, no overlay
    /// open over it.
    bool AcceptsTouches() const;
    /// The drop: a 0.2 s animation, then move, merge or swap, then save.
    Routine ReplaceSlots(int firstSelectIndex, int secondSelectIndex);

    /// The drop targets are the cells 0..14 and then the recycle slot, whose index is this one
    /// (the number of cells). A finger, the protocol and a keyboard cursor use the same indices.
    int RecycleTargetIndex() const { return static_cast<int>(_allGridSlots.size()); }
    /// Drops the unit of cell `from` on `target` (a cell or the recycle slot), as the end of a
    /// drag does.
    void DropOn(int from, int target);

private:
    MergeSlot* Slot(int index) const;
};

}  // namespace vx
