/*
 * Turns a unit dropped on the slot into gold and frees its cell. MergeGrid::DropOn hands the cell
 * to Drop, which either recycles at once or parks the cell in pendingCell_ until Confirm or Cancel
 * answers. Both paths end in Recycle, which empties the cell, credits the wallet and saves. While
 * an answer is pending the grid's canMove is false, so the board ignores the finger. Update only
 * refreshes the look from the hover flag and the grid's current drag.
 */
#include "game/board/RecycleSlot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Rounding.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/board/TutorialController.h"
#include "game/core/BalanceRead.h"
#include "game/core/BattleState.h"
#include "game/core/DebugBalance.h"
#include "game/core/SaveLoad.h"

namespace vx {

namespace {

constexpr const char* IDLE_TEXT = "RECYCLE";

// Null for a cell out of range as well as for an empty one, so callers may pass -1 or the grid's
// current selection unchecked.
Entity* UnitOn(int cell) {
    MergeGrid* grid = MergeGrid::Instante;
    if (!grid || cell < 0 || cell >= static_cast<int>(grid->_allGridSlots.size())) return nullptr;
    MergeSlot* slot = grid->_allGridSlots[static_cast<size_t>(cell)];
    return slot ? slot->entity : nullptr;
}

}  // namespace

// At a base price of 50, level 5 is 16 units and pays 0.2 * 16 * 50 = 160; level 7 would pay 640
// but is capped at 500. The level is limited to 30 before the power is taken, and a level below 1
// or a price of zero or less pays nothing.
int RecycleSlot::Refund(int level, int basePrice) {
    if (level < 1 || basePrice <= 0) return 0;
    // A level-L unit is made of 2^(L-1) level-1 units.
    const double units = std::ldexp(1.0, std::min(level, 30) - 1);
    const double refund = std::floor(REFUND_SHARE * units * basePrice);
    const double cap = static_cast<double>(REFUND_CAP_BASE_PRICES) * basePrice;
    return static_cast<int>(std::min(refund, cap));
}

void RecycleSlot::Awake() {
    DebugBalance::onLoaded().Subscribe(this, [this](const BalanceTable& t) { OnBalanceLoaded(t); });
    SetActiveIfPresent(confirmPanel, false);
}

void RecycleSlot::OnBalanceLoaded(const BalanceTable& data) {
    ReadBalanceInt(data, "BASE PRICE", basePrice);
}

// A scene without a tutorial counts as unlocked; otherwise step -1 means no tutorial step is
// running.
bool RecycleSlot::Unlocked() const {
    TutorialController* tutorial = TutorialController::Instante;
    return !tutorial || tutorial->GetCurrentStep() == -1;
}

bool RecycleSlot::Contains(Vector2 p) const {
    if (!area || !gameObject->activeInHierarchy()) return false;
    float x = 0, y = 0, w = 0, h = 0;
    area->ScreenRect(x, y, w, h);
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}

Vector2 RecycleSlot::ScreenPoint() const {
    if (!area) return {0, 0};
    float x = 0, y = 0, w = 0, h = 0;
    area->ScreenRect(x, y, w, h);
    return {x + w / 2, y + h / 2};
}

// A locked slot never lights up, whatever the caller reports.
void RecycleSlot::SetHover(bool over) {
    hover_ = over && Unlocked();
}

// -1 is kept apart from 0 because 0 is a valid refund, which Update shows as "+0" instead of the
// idle text.
int RecycleSlot::DraggedRefund() const {
    MergeGrid* grid = MergeGrid::Instante;
    if (!grid || !grid->isDrag || !Unlocked()) return -1;
    const Entity* unit = UnitOn(grid->_currentSelectIndex);
    return unit ? Refund(unit->entityLevel) : -1;
}

void RecycleSlot::Update() {
    // The look: locked in the tutorial, lit while a unit hovers, the refund while one is dragged.
    // Locked, only the lock's word shows: the two words over each other read as neither.
    const bool unlocked = Unlocked();
    SetActiveIfPresent(lockedMark, !unlocked);
    if (background) background->color = hover_ ? hoverColor : idleColor;
    if (label) {
        SetActiveIfPresent(label->gameObject, unlocked);
        const int refund = DraggedRefund();
        label->text = refund >= 0 ? fmt::format("+{}", refund) : IDLE_TEXT;
    }
}

// False tells MergeGrid::DropOn to send the unit home through its usual drop animation. True means
// the drop is dealt with here and no animation starts. A second drop is refused while a
// confirmation is open, so pendingCell_ is not overwritten.
bool RecycleSlot::Drop(int cell) {
    hover_ = false;
    Entity* unit = UnitOn(cell);
    if (!Unlocked() || !unit || Confirming()) return false;
    if (unit->entityLevel < CONFIRM_FROM_LEVEL) {
        Recycle(cell);
        return true;
    }
    // A strong unit is worth a second thought: it waits on its cell for the answer, and the board
    // stays still meanwhile.
    pendingCell_ = cell;
    // Cancel sets this back to true, and Confirm goes through Cancel, so either answer frees the
    // board.
    if (MergeGrid* grid = MergeGrid::Instante) grid->canMove = false;
    if (confirmText)
        confirmText->text = fmt::format("Recycle this level {} {} for {} gold?", unit->entityLevel,
                                        unit->entityType == EntityType::Archer ? "archer" : "fighter",
                                        Refund(unit->entityLevel));
    SetActiveIfPresent(confirmPanel, true);
    return true;
}

bool RecycleSlot::Confirming() const {
    return pendingCell_ >= 0;
}

void RecycleSlot::Confirm() {
    // Copied first, because Cancel resets pendingCell_ to -1.
    const int cell = pendingCell_;
    Cancel();
    if (cell >= 0) Recycle(cell);
}

void RecycleSlot::Cancel() {
    pendingCell_ = -1;
    SetActiveIfPresent(confirmPanel, false);
    if (MergeGrid* grid = MergeGrid::Instante) grid->canMove = true;
}

// Looks the unit up again, since a confirmed recycle runs later than its drop; a cell that is
// empty by then pays nothing.
void RecycleSlot::Recycle(int cell) {
    MergeGrid* grid = MergeGrid::Instante;
    Entity* unit = UnitOn(cell);
    if (!grid || !unit) return;
    const int refund = Refund(unit->entityLevel);
    Log::Info(fmt::format("Recycled {}LVL{} from cell {} for {} gold", ToString(unit->entityType),
                          unit->entityLevel, cell, refund));
    // The body goes back to the pool and the cell is free.
    grid->_allGridSlots[static_cast<size_t>(cell)]->entity = nullptr;
    unit->gameObject->SetActive(false);
    if (BattleState* game = BattleState::Instante) {
        // The wallet gets the gold before any coins fly, so the flight is only display. Without a
        // flight, ShowGold updates the counter.
        game->wallet.Credit(refund);
        if (flyCoins && area && refund > 0)
            flyCoins(refund, area->position());
        else
            game->wallet.ShowGold();
    }
    // Saved last, once the cell is empty and the gold credited.
    SaveLoad::SaveData();
}

}  // namespace vx
