/*
 * Animates HUD elements in code, using real time so that they keep moving while the game is
 * paused. The shared animator only tells which state an element is in; UiStateMotion reads that
 * state in LateUpdate and computes scale and sideways offset from it. Position changes start from
 * a remembered home coordinate instead of adding up, so they cannot drift. The smaller behaviours
 * bob an element, hide a notice after a delay and grey a locked button.
 */
#include "game/scenes/UiMotion.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace vx {

namespace {
constexpr float TAU = 6.2831853f;
constexpr int BLINK = AnimatorHash("Blink");
constexpr int ACTIVE = AnimatorHash("Active");
constexpr int LEFT = AnimatorHash("Left");
constexpr int RIGHT = AnimatorHash("Right");
constexpr float SLIDE_SECONDS = 0.35f;
}  // namespace

std::shared_ptr<const AnimatorController> UiAttentionController() {
    // One shared machine: the HUD's buttons differ only in the triggers they use.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle", {"Idle", 1, true, {}});
        c->AddState("Blink", {"Blink", 0.6f, true, {}});
        c->AddState("Active", {"Active", 1.4f, true, {}});
        c->AddState("Unactive", {"Unactive", 1, true, {}});
        // UiStateMotion multiplies the normalized time by 2 to get seconds, so the length of Left
        // and Right must change together with that factor.
        c->AddState("Left", {"Left", 2, true, {}});
        c->AddState("Right", {"Right", 2, true, {}});
        for (const char* state : {"Idle", "Blink", "Active", "Unactive", "Left", "Right"})
            c->AddTriggerTransition(AnimatorController::ANY_STATE_NAME, state, state);
        return c;
    }();
    return controller;
}

void UiStateMotion::Awake() {
    if (!animator) animator = gameObject->GetComponent<Animator>();
}

void UiStateMotion::OnDisable() {
    // Back on its built place, so a hidden element is found where it was laid out.
    if (placed_) {
        Vector3 p = transform->localPosition();
        p.x = homeX_;
        transform->SetLocalPosition(p);
    }
    transform->SetLocalScale(Vector3::One());
}

void UiStateMotion::LateUpdate() {
    if (!animator) return;
    // Home is taken on the first update with an animator, not in Awake, so a placement made in
    // between still counts.
    if (!placed_) {
        homeX_ = transform->localPosition().x;
        placed_ = true;
    }
    const int state = animator->CurrentStateId();
    // Real time: the lobby's buttons keep calling while the game is paused behind a panel.
    const float t = static_cast<float>(Time::unscaledTime());
    float scale = 1;
    float offset = 0;
    if (state == BLINK) {
        scale = 1 + 0.07f * (0.5f + 0.5f * std::sin(t * TAU / 0.6f));
    } else if (state == ACTIVE) {
        scale = 1 + 0.035f * std::sin(t * TAU / 1.4f);
    } else if (state == LEFT || state == RIGHT) {
        const float inState = animator->NormalizedTime() * 2;  // the clip lasts 2 s
        const float side = state == LEFT ? -1.0f : 1.0f;
        if (inState < SLIDE_SECONDS) {
            // Eases out: with a distance of 260 the offset is 260 at the start, 65 halfway at
            // 0.175 s and 0 at 0.35 s.
            const float k = 1 - inState / SLIDE_SECONDS;
            offset = side * slideDistance * k * k;
        } else {
            scale = 1 + 0.04f * std::sin(t * TAU / 1.2f);
        }
    }
    transform->SetLocalScale({scale, scale, 1});
    Vector3 p = transform->localPosition();
    p.x = homeX_ + offset;
    transform->SetLocalPosition(p);
}

void UiBob::Awake() {
    homeY_ = transform->localPosition().y;
}

void UiBob::LateUpdate() {
    const float t = static_cast<float>(Time::unscaledTime());
    Vector3 p = transform->localPosition();
    // The sine is mapped to 0..1, so the built place is the lowest point and the highest is
    // `amplitude` above it.
    p.y = homeY_ + amplitude * (0.5f + 0.5f * std::sin(t * TAU / period));
    transform->SetLocalPosition(p);
}

}  // namespace vx

namespace vx {

void TimedHide::Update() {
    // A negative value marks a fresh showing, so the delay counts from the first Update after
    // enabling.
    if (shownAt_ < 0) shownAt_ = Time::unscaledTime();
    if (Time::unscaledTime() - shownAt_ >= seconds) gameObject->SetActive(false);
}

}  // namespace vx

namespace vx {

void InteractableTint::Awake() {
    if (!button) button = gameObject->GetComponent<Button>();
    if (!image) image = gameObject->GetComponent<Image>();
    if (image) own_ = image->color;
}

void InteractableTint::LateUpdate() {
    if (!button || !image) return;
    const bool dim = !button->interactable;
    if (dim == dimmed_) return;
    dimmed_ = dim;
    if (dim) {
        // Taken anew at each dimming, so a colour set while the button was usable is the one
        // restored.
        own_ = image->color;
        const float grey = (own_.r + own_.g + own_.b) / 3;
        image->color = {grey * 0.55f + 0.12f, grey * 0.55f + 0.12f, grey * 0.55f + 0.14f, own_.a};
    } else {
        image->color = own_;
    }
}

}  // namespace vx
