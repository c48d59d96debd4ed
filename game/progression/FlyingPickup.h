#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace vx {

/// A pooled HUD element that flies in a straight line to a HUD target and does something when
/// it lands there (an experience orb, a gold coin). It moves a fixed distance per fixed step of
/// game time, so it stands still while the game is paused.
class FlyingPickup : public Behaviour {
public:
    static constexpr float ARRIVAL_DISTANCE = 25.0f;  // UI units around the target

    float speed = 40;  // UI units per fixed step
    float currentSpeed = 0;
    RectTransform* rectTransform = nullptr;
    RectTransform* target = nullptr;
    bool canMove = false;

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    /// Starts the flight; called at the end of the appearing animation.
    void StartMove() { canMove = true; }

protected:
    /// Where this kind of pickup flies to on the HUD, or null.
    virtual RectTransform* HudTarget() const = 0;
    /// Called once on landing, after the pickup has gone back to the pool.
    virtual void Arrive() = 0;
};

}  // namespace vx
