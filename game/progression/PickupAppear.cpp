#include "game/progression/PickupAppear.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/progression/FlyingPickup.h"

namespace vx {

void PickupAppear::OnEnable() {
    elapsed_ = 0;
    done_ = false;
    transform->SetLocalScale(Vector3::Zero());
}

void PickupAppear::Update() {
    if (done_) return;
    // Game time, so a paused game (time scale 0) also holds the pickups that are still growing.
    elapsed_ += Time::deltaTime();
    const float t = std::min(1.0f, elapsed_ / APPEAR_SECONDS);
    transform->SetLocalScale(Vector3::One() * t);
    if (t < 1.0f) return;
    done_ = true;
    if (auto* pickup = GetComponent<FlyingPickup>()) pickup->StartMove();
}

}  // namespace vx
