/*
 * Turns key presses into touches of one simulated finger. Update reads the keys, Toward chooses
 * the next target, and CellPoint supplies the screen point where the finger is pressed, moved or
 * released. The flag carrying_ mirrors whether that finger is down, so whatever ends a carry must
 * also release or cancel the touch. LateUpdate then draws the marker from the state Update left
 * behind.
 */
#include "game/board/BoardCursor.h"

#include <cmath>
#include <limits>

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "game/board/MergeGrid.h"
#include "game/board/MergeSlot.h"
#include "game/board/RecycleSlot.h"

namespace vx {

bool BoardCursor::Available() const {
    return grid && grid->AcceptsTouches() && !InputField::AnyFocused();
}

// Returns false, with the point untouched, when the target can't be used, so callers must test the
// result before reading the point.
bool BoardCursor::CellPoint(int cell, Vector2& point) const {
    // The recycle slot is the target after the cells, once the tutorial has unlocked it.
    if (grid && cell == grid->RecycleTargetIndex()) {
        if (!grid->recycleSlot || !grid->recycleSlot->Unlocked()) return false;
        point = grid->recycleSlot->ScreenPoint();
        return true;
    }
    Camera* cam = Camera::main();
    if (!grid || !cam || cell < 0 || cell >= static_cast<int>(grid->_allGridSlots.size())) return false;
    const MergeSlot* slot = grid->_allGridSlots[static_cast<size_t>(cell)];
    if (!slot) return false;
    const Vector3 p = cam->WorldToScreenPoint(slot->transform->position());
    point = {p.x, p.y};
    return true;
}

// Scores each target by its distance along the arrow plus twice its sideways offset, and the
// lowest score wins. A cell 100 pixels straight ahead scores 100 and beats one 80 ahead but 30
// aside, which scores 140.
int BoardCursor::Toward(float dx, float dy) const {
    Vector2 from;
    if (!CellPoint(cell_, from)) return -1;
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity();
    for (int i = 0; i <= grid->RecycleTargetIndex(); ++i) {
        Vector2 to;
        if (i == cell_ || !CellPoint(i, to)) continue;
        const Vector2 d = to - from;
        const float along = d.x * dx + d.y * dy;
        // Drops targets behind the cursor or level with it, such as cells of the same row when
        // moving up.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * dy - d.y * dx);
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void BoardCursor::PutBack() {
    if (!carrying_) return;
    Vector2 home;
    // Released over its own cell the unit goes home, as a mouse drag let go there would.
    if (CellPoint(home_, home)) {
        Input::MoveTouch(FINGER, home);
        Input::ReleaseTouch(FINGER, home);
    } else {
        Input::CancelTouch(FINGER);
    }
    carrying_ = false;
    // The cursor follows the unit home, so the next confirm acts on that cell.
    cell_ = home_;
}

void BoardCursor::Update() {
    movedThisFrame_ = false;
    if (!Available()) {
        // A fight began or an overlay opened with a unit in hand: the board takes it back.
        if (carrying_) {
            // Cancelled rather than released, because a release would count as a drop on the cell
            // under the finger.
            Input::CancelTouch(FINGER);
            carrying_ = false;
        }
        return;
    }
    const bool ringHasKeys = focus && focus->Showing();
    if (ringHasKeys) {
        PutBack();
        return;
    }
    const bool up = Input::GetKeyDown(Key::Up), down = Input::GetKeyDown(Key::Down);
    const bool left = Input::GetKeyDown(Key::Left), right = Input::GetKeyDown(Key::Right);
    const bool confirm = Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space);
    if (carrying_ && Input::GetKeyDown(Key::Backspace)) {
        PutBack();
        return;
    }
    if (!up && !down && !left && !right && !confirm) return;
    if (!shown_) {
        shown_ = true;  // the first press shows where the cursor is
        return;
    }
    if (up || down || left || right) {
        // Opposite arrows pressed together resolve to right and up; one from each axis gives a
        // diagonal.
        const int next = Toward(right ? 1.0f : left ? -1.0f : 0.0f, up ? 1.0f : down ? -1.0f : 0.0f);
        if (next >= 0) {
            cell_ = next;
            movedThisFrame_ = true;
            Vector2 p;
            if (carrying_ && CellPoint(cell_, p)) Input::MoveTouch(FINGER, p);
        }
        // An arrow takes precedence over a confirm pressed in the same frame.
        return;
    }
    Vector2 p;
    if (!CellPoint(cell_, p)) return;
    if (!carrying_) {
        // This must come before the lookup below, since CellPoint accepts the recycle index
        // without checking it against the cell list.
        if (cell_ == grid->RecycleTargetIndex()) return;  // nothing to pick up on the slot
        const MergeSlot* slot = grid->_allGridSlots[static_cast<size_t>(cell_)];
        if (!slot || !slot->entity) return;  // nothing to pick up here
        Input::PressTouch(FINGER, p);
        carrying_ = true;
        home_ = cell_;
    } else {
        Input::ReleaseTouch(FINGER, p);
        carrying_ = false;
    }
}

void BoardCursor::LateUpdate() {
    if (!marker) return;
    Vector2 p;
    if (!shown_ || !Available() || (focus && focus->Showing()) || !CellPoint(cell_, p)) {
        marker->Show(false);
        return;
    }
    marker->SetColor(carrying_ ? carryColor : idleColor);
    Vector2 size = markerSize;
    if (cell_ == grid->RecycleTargetIndex() && grid->recycleSlot && grid->recycleSlot->area) {
        float x, y, w, h;
        grid->recycleSlot->area->ScreenRect(x, y, w, h);
        size = {w + 20, h + 20};
    }
    marker->Place(p, size);
}

void BoardCursor::OnDisable() {
    // A disabled component gets no further Update, so a finger still down would never be lifted.
    if (carrying_) Input::CancelTouch(FINGER);
    carrying_ = false;
    if (marker) marker->Show(false);
}

}  // namespace vx
