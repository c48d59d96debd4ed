#pragma once
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace vx {

/// The animator of the HUD's attention-seeking elements: the states Idle, Blink, Active,
/// Unactive, Left and Right, each entered from any state by the trigger of its name. Idle is
/// the default.
std::shared_ptr<const AnimatorController> UiAttentionController();

/// Moves a UI element after its animator's state: Blink pulses quickly (a call to act), Active
/// breathes gently (usable), Left and Right slide in from their side of the screen and then
/// sway, Idle and Unactive rest. Scale and offset are laid over the element's built place.
class UiStateMotion : public Behaviour {
public:
    Animator* animator = nullptr;
    float slideDistance = 260;  // how far off its place a sliding element starts, reference px

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool placed_ = false;
    float homeX_ = 0;
};

/// Moves a UI element up and down around its built place: the tutorial's pointing hands.
class UiBob : public Behaviour {
public:
    float amplitude = 22;  // reference px
    float period = 0.8f;   // seconds of real time

    void Awake() override;
    void LateUpdate() override;

private:
    float homeY_ = 0;
};

}  // namespace vx

namespace vx {

/// Hides its object a while after it is shown: short notices.
class TimedHide : public Behaviour {
public:
    float seconds = 3;  // of real time

    void OnEnable() override { shownAt_ = -1; }
    void Update() override;

private:
    double shownAt_ = -1;
};

}  // namespace vx

namespace vx {

class Button;
class Image;

/// Greys a button's image while the button cannot be pressed (the tutorial locks the lobby's
/// buttons), and gives it back its own colour when it can again.
class InteractableTint : public Behaviour {
public:
    Button* button = nullptr;
    Image* image = nullptr;

    void Awake() override;
    void LateUpdate() override;

private:
    Color own_{1, 1, 1, 1};
    bool dimmed_ = false;
};

}  // namespace vx
