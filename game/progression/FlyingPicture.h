#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace vx {

/// A pooled HUD picture that flies from where it was put to a HUD target along a timed path and
/// goes back to the pool when the path ends (a new card to the collection, a declined bonus unit
/// to its side button). `time` counts game seconds × flySpeed from Initialize; each kind says
/// where the picture stands at a given time and when its flight is over. Pickups that fly at a
/// speed until they land and then pay something (orbs, coins) stand on FlyingPickup instead.
class FlyingPicture : public Behaviour {
public:
    float flySpeed = 1.5f;  // units of `time` per second of game time
    RectTransform* tr = nullptr;
    Image* img = nullptr;
    float time = 0;
    Vector3 startPos;
    RectTransform* target = nullptr;

    void Awake() override;
    void Update() override;
    /// Starts a flight from where the picture stands now to `target`.
    void Initialize(RectTransform* target);
    /// Back under the pool's object and inactive.
    void DisableCard();

protected:
    /// Where the flight is headed now: the target's position, or the start without a target.
    Vector3 Destination() const { return target ? target->position() : startPos; }
    /// Called by Initialize after the common reset (a kind that shrinks restores its size).
    virtual void OnInitialize() {}
    /// Places the picture for the current `time`; true when the flight is over.
    virtual bool Pose() = 0;
};

}  // namespace vx
