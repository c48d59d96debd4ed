#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/BalanceSheet.h"
#include "game/core/Types.h"

namespace vx {

class Entity;
class Image;
class Label;
class RectTransform;

/// The recycle slot beside the board, our own addition to the merge board: a unit dropped on it
/// leaves the board for a small refund in gold, so a full board of units that no longer pair up
/// always has a way out. The refund is a fifth of what the unit's level-1 units cost at the base
/// price (a level-L unit is 2^(L-1) of them), capped at ten base prices, so it never pays more
/// than the units cost and units that came free (videos, bonus offers) are no gold farm. A unit
/// of level 5 or more asks for a confirmation first. The refund flies to the gold as coins do;
/// the board is saved at once. The tutorial keeps the slot locked.
///
/// The slot is a HUD rectangle of the lobby. The board treats it as one more drop target after
/// its cells (MergeGrid::RecycleTargetIndex), so a finger, the protocol's `drag N recycle` and a
/// keyboard cursor all reach it the same way.
class RecycleSlot : public Behaviour {
public:
    /// Share of the unit's level-1 units at the base price that the refund pays.
    static constexpr float REFUND_SHARE = 0.2f;
    /// The refund never exceeds this many base prices.
    static constexpr int REFUND_CAP_BASE_PRICES = 10;
    /// Units of this level or more ask for a confirmation before they are recycled.
    static constexpr int CONFIRM_FROM_LEVEL = 5;

    RectTransform* area = nullptr;       // the slot's rectangle on screen
    Image* background = nullptr;         // tinted while a unit hovers over it
    Label* label = nullptr;              // "RECYCLE", or the refund while a unit is dragged
    GameObject* lockedMark = nullptr;    // shown while the tutorial keeps the slot locked
    GameObject* confirmPanel = nullptr;  // "RecycleConfirmPanel", with its yes and no buttons
    Label* confirmText = nullptr;
    int basePrice = 50;  // "BASE PRICE" of the unit shop
    Color idleColor{0.30f, 0.32f, 0.38f, 0.9f};
    Color hoverColor{0.85f, 0.55f, 0.20f, 0.95f};
    /// Sends `amount` of gold flying from the slot's screen point to the gold counter as coins
    /// (set where the scene is wired; without it the counter catches up at once).
    std::function<void(int amount, Vector3 from)> flyCoins;

    void Awake() override;
    void Update() override;

    /// The refund for one unit of `level`, with `basePrice` gold the price of a level-1 unit.
    static int Refund(int level, int basePrice);
    int Refund(int level) const { return Refund(level, basePrice); }

    /// The tutorial is over: the slot takes units.
    bool Unlocked() const;
    /// The screen point (reference pixels) lies on the slot.
    bool Contains(Vector2 screenPoint) const;
    /// The slot's centre on the screen, in reference pixels (a drag's or a cursor's target).
    Vector2 ScreenPoint() const;
    /// Whether a unit is dragged over the slot now (its look follows).
    void SetHover(bool over);

    /// The unit of `cell` was dropped on the slot: recycled at once, or, from level 5, after the
    /// confirmation. False when the slot is locked or the cell holds no unit.
    bool Drop(int cell);
    /// The confirmation's answers.
    void Confirm();
    void Cancel();
    /// The confirmation is on screen.
    bool Confirming() const;
    /// The refund of the unit being dragged now, or -1 when none is dragged (or the slot is
    /// locked).
    int DraggedRefund() const;

    void OnBalanceLoaded(const BalanceTable& data);

private:
    void Recycle(int cell);

    int pendingCell_ = -1;
    bool hover_ = false;
};

}  // namespace vx
