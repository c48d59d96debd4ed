#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace vx {

/// A pooled picture ("FlyBonusEntity") of a declined bonus unit, flying from the offer panel to
/// its side button while it shrinks away; back in the pool on arrival.
class FlyBonusEntity : public Behaviour {
public:
    float flySpeed = 1.6f;             // flights per second
    float sizeSpeedMultiplier = 0.8f;  // how fast it shrinks, relative to the flight
    RectTransform* tr = nullptr;
    Image* img = nullptr;
    float time = 0;
    Vector3 startPos;
    RectTransform* target = nullptr;

    void Awake() override;
    void Update() override;
    void Initialize(RectTransform* target);
    /// Back under the pool's object and inactive.
    void DisableCard();
};

}  // namespace vx
