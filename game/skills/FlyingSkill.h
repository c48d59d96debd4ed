#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

class Image;
class RectTransform;

/// The icon of a newly taken skill flying from its card to the row of owned skills, shrinking
/// on the way. A pooled UI element; it flies per rendered frame, also while the game is paused.
class FlyingSkill : public Behaviour {
public:
    float flySpeed = 2.5f;  // flight progress per second of fixed step
    Image* img = nullptr;
    RectTransform* tr = nullptr;
    float time = 1;  // flight progress 0..1; 1 or more means idle
    Vector3 spawnPosition;
    RectTransform* finalAnchor = nullptr;

    /// Starts a flight 75 units above `firstAnchor` towards `secondAnchor`, showing `sprite`.
    void Initialized(RectTransform* firstAnchor, RectTransform* secondAnchor, const std::string& sprite);
    /// Ends the flight and gives the icon back to the pool.
    void OnAnimationEnd();
    void Update() override;

    /// How far above the card the flight starts, in UI units.
    static constexpr float SPAWN_RISE = 75;
};

}  // namespace vx
