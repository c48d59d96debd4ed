#pragma once
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace vx {

/// The fight button's call for attention: it blinks while the player is short of gold (below
/// 200), nudging them to fight for more, and rests otherwise. Runs in every game.
class StartFightButton : public Behaviour {
public:
    static constexpr int BLINK_BELOW_MONEY = 200;

    Animator* anim = nullptr;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace vx
