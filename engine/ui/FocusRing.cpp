#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiHit.h"

namespace vx {

namespace {

bool Pressed(Key key) {
    return Input::GetKeyDown(key);
}

bool AnyArrow() {
    return Pressed(Key::Up) || Pressed(Key::Down) || Pressed(Key::Left) || Pressed(Key::Right);
}

}  // namespace

const std::vector<Selectable*>& FocusRing::Refresh() {
    SceneManager* scenes = SceneManager::Current();
    if (!scenes) {
        list_.clear();
        return list_;
    }
    // The active scene and what survives scene changes (a full-screen ad and its close button).
    UiHit::FindUncovered({scenes->activeScene(), scenes->persistentScene()}, list_);
    return list_;
}

void FocusRing::Revalidate() {
    if (std::find(list_.begin(), list_.end(), focused_) == list_.end())
        focused_ = list_.empty() ? nullptr : list_.front();
}

void FocusRing::Step(int direction) {
    if (list_.empty()) {
        focused_ = nullptr;
        return;
    }
    auto it = std::find(list_.begin(), list_.end(), focused_);
    if (it == list_.end()) {
        focused_ = direction > 0 ? list_.front() : list_.back();
        return;
    }
    const auto n = static_cast<long>(list_.size());
    const long i = ((it - list_.begin()) + direction + n) % n;
    focused_ = list_[static_cast<size_t>(i)];
}

void FocusRing::MoveToward(float dx, float dy) {
    if (!focused_) {
        Revalidate();
        return;
    }
    const Vector2 from = UiHit::Centre(*focused_);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Selectable* s : list_) {
        if (s == focused_) continue;
        const Vector2 d = UiHit::Centre(*s) - from;
        const float along = d.x * dx + d.y * dy;
        if (along <= 1) continue;  // not that way
        const float across = std::fabs(d.x * dy - d.y * dx);
        // Straight ahead wins over a closer element far to the side.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    // Nothing further that way: the arrows step through the list like Tab.
    if (best) {
        focused_ = best;
    } else {
        Step(dx > 0 || dy < 0 ? 1 : -1);
    }
}

void FocusRing::PressBack() {
    for (Selectable* s : Refresh()) {
        if (s->cancel) {
            s->Click();
            return;
        }
    }
}

void FocusRing::Update() {
    // Most frames press no key, and then there is nothing to do.
    if (!Input::AnyKeyDown()) return;
    // A text field keeps Return, Space and Backspace for its own editing.
    if (InputField::AnyFocused()) return;
    const bool tab = Pressed(Key::Tab), backTab = Pressed(Key::BackTab);
    const bool confirm = Pressed(Key::Return) || Pressed(Key::Space);
    const bool arrow = AnyArrow();
    if (Pressed(Key::Backspace)) PressBack();
    if (!tab && !backTab && !confirm && !arrow) return;

    const bool other = otherControl && otherControl();
    if (tab || backTab) {
        Refresh();
        if (!showing_) {
            showing_ = true;
            Revalidate();
        } else {
            Step(tab ? 1 : -1);
        }
        return;
    }
    if (arrow) {
        if (other) {
            showing_ = false;  // the arrows go to the other control from now on
            return;
        }
        Refresh();
        if (!showing_) {
            showing_ = true;
            Revalidate();
            return;
        }
        if (Pressed(Key::Up)) MoveToward(0, 1);
        if (Pressed(Key::Down)) MoveToward(0, -1);
        if (Pressed(Key::Left)) MoveToward(-1, 0);
        if (Pressed(Key::Right)) MoveToward(1, 0);
        return;
    }
    // Return or Space.
    if (!showing_) {
        if (other) return;  // the other control's press
        // Nothing else takes it: the first press shows where the focus is.
        Refresh();
        showing_ = true;
        Revalidate();
        return;
    }
    Refresh();
    if (std::find(list_.begin(), list_.end(), focused_) == list_.end()) {
        Revalidate();  // what was in focus went away: show the new focus first
        return;
    }
    focused_->Click();
}

void FocusRing::LateUpdate() {
    if (!ring) return;
    if (!showing_) {
        ring->Show(false);
        return;
    }
    // Panels open and close during the frame: the focus follows what can still be reached.
    Refresh();
    Revalidate();
    const auto* rt = focused_ ? dynamic_cast<const RectTransform*>(focused_->transform) : nullptr;
    if (!rt) {
        ring->Show(false);
        return;
    }
    float x, y, w, h;
    rt->ScreenRect(x, y, w, h);
    ring->Place({x + w / 2, y + h / 2}, {w + 2 * padding, h + 2 * padding});
}

void FocusRing::OnDisable() {
    if (ring) ring->Show(false);
}

}  // namespace vx
