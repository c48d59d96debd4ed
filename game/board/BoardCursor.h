#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

class FocusRing;
class MergeGrid;
class Outline;

/// The board for keyboard and game-controller players: a cursor over the board's cells and the
/// recycle slot beside them, moved by the arrows (the d-pad); Return or Space (A) picks the unit under it up
/// and, pressed again, drops it on the cell under the cursor, which merges, moves or swaps exactly as a mouse
/// drag does, because the cursor drives a finger of its own through the same touch path. Backspace (B) puts a
/// carried unit back on its cell. It works while the board takes touches (in the lobby, no overlay open) and
/// the focus ring has not taken the keys; it shows from the first key press on, so mouse play never sees it.
class BoardCursor : public Behaviour {
public:
    /// The finger the cursor drives; the mouse is finger 0.
    static constexpr int FINGER = 7;

    MergeGrid* grid = nullptr;
    FocusRing* focus = nullptr;
    Outline* marker = nullptr;
    Vector2 markerSize{190, 150};  // reference pixels around a cell
    Color idleColor{1, 0.92f, 0.3f, 1};
    Color carryColor{0.45f, 1, 0.5f, 1};

    /// The cell under the cursor (MergeGrid::RecycleTargetIndex() for the recycle slot).
    int Cell() const { return cell_; }
    /// Whether a unit is carried.
    bool Carrying() const { return carrying_; }
    /// Whether the cursor takes the arrows and Return now.
    bool Available() const;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    /// After the focus ring, before the board reads this frame's touches.
    int ExecutionOrder() const override { return -20; }

private:
    bool CellPoint(int cell, Vector2& point) const;
    /// The nearest cell in the arrow's direction (x, y in screen terms, y up), or -1.
    int Toward(float dx, float dy) const;
    void PutBack();

    int cell_ = 0;
    int home_ = -1;  // where the carried unit came from
    bool shown_ = false;
    bool carrying_ = false;
    bool movedThisFrame_ = false;
};

}  // namespace vx
