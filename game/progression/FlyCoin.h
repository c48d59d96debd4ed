#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace vx {

/// One flying gold coin: a pooled HUD element that flies to the gold counter and adds its
/// amount to the shown gold on arrival (the gold itself was credited when it was spawned).
class FlyCoin : public Behaviour {
public:
    float speed = 45;  // UI units per fixed step
    int moneyCount = 0;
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
