#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace vx {

/// A pooled card picture ("FlyCard") that rests a moment where a new card was shown, then flies
/// in a straight line to its target (the collection entry) and goes back to the pool there.
class FlyCard : public Behaviour {
public:
    float flySpeed = 1.5f;  // units of `time` per second; the flight itself takes 1 unit
    float stayTime = 0.5f;  // units of `time` the card rests before flying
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
