#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// The appearing animation of a pooled pickup: each time the object is enabled it grows from
/// nothing to full size over APPEAR_SECONDS of game time and then starts the flight of the
/// flying pickup (FlyCoin or ExperienceOrb) on the same object.
class PickupAppear : public Behaviour {
public:
    static constexpr float APPEAR_SECONDS = 0.25f;

    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
    bool done_ = false;
};

}  // namespace vx
