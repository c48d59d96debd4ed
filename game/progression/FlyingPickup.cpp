#include "game/progression/FlyingPickup.h"

#include "engine/core/Random.h"

namespace vx {

void FlyingPickup::Start() {
    // Cached on the first start only, so the pool's first activation leaves the template's scale
    // alone (the appearing animation handles every later flight).
    rectTransform = dynamic_cast<RectTransform*>(transform);
    target = HudTarget();
}

void FlyingPickup::OnEnable() {
    canMove = false;
    if (rectTransform) rectTransform->SetLocalScale(Vector3::Zero());
    currentSpeed = speed * Random::Range(0.8f, 1.2f);
}

void FlyingPickup::FixedUpdate() {
    if (!canMove || !target) return;
    // A fixed distance per step (not per second), flat in the UI plane.
    const Vector3 from = transform->position();
    const Vector3 to = target->position();
    Vector3 pos = Vector3::MoveTowards({from.x, from.y, 0}, {to.x, to.y, 0}, currentSpeed);
    pos.z = 0;
    transform->SetPosition(pos);
    if (Vector2::Distance({pos.x, pos.y}, {to.x, to.y}) > ARRIVAL_DISTANCE) return;
    // Back to the pool first, so a level-up that pauses the game never sees this one in flight.
    gameObject->SetActive(false);
    Arrive();
}

}  // namespace vx
