#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace vx {

/// One flying experience orb: a pooled HUD element that flies to the experience icon and
/// credits its experience on arrival.
class ExperienceOrb : public Behaviour {
public:
    float speed = 40;  // UI units per fixed step
    int experienceCount = 0;
    float currentSpeed = 0;
    RectTransform* rectTransform = nullptr;
    RectTransform* target = nullptr;
    bool canMove = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    /// Starts the flight; called at the end of the appearing animation.
    void StartMove() { canMove = true; }
};

}  // namespace vx
