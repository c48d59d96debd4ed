#include "game/progression/FlyingPickup.h"

#include "engine/core/Random.h"
#include "engine/core/SessionLocals.h"
#include "engine/core/Time.h"

namespace vx {

namespace {

/// The screen points of the HUD targets, read once per fixed step and shared by every pickup in
/// flight that step: reading one walks up the HUD's hierarchy, and after a fight's kills dozens
/// of pickups fly to the same two icons. Nothing that runs between two pickups' steps moves the
/// HUD (the crowd moves units, the other pickups only themselves), except what an arrival does,
/// so an arrival forgets them. The points are the very values a fresh read gives.
struct HudTargetPoints {
    struct Entry {
        const Transform* target = nullptr;
        long long step = -1;
        Vector3 point;
    };
    Entry entries[2];
    int next = 0;  // the entry a new target takes

    Vector3 Of(const Transform* target, long long step) {
        for (Entry& e : entries) {
            if (e.target == target && e.step == step) return e.point;
        }
        Entry& e = entries[next];
        next = (next + 1) % 2;
        e = {target, step, target->position()};
        return e.point;
    }
    void Forget() {
        for (Entry& e : entries) e.step = -1;
    }
};

HudTargetPoints& TargetPoints() {
    return SessionLocals::Current().Get<HudTargetPoints>();
}

}  // namespace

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
    HudTargetPoints& points = TargetPoints();
    const Vector3 to = points.Of(target, Time::fixedStepCount());
    Vector3 pos = Vector3::MoveTowards({from.x, from.y, 0}, {to.x, to.y, 0}, currentSpeed);
    pos.z = 0;
    transform->SetPosition(pos);
    if (Vector2::Distance({pos.x, pos.y}, {to.x, to.y}) > ARRIVAL_DISTANCE) return;
    // Back to the pool first, so a level-up that pauses the game never sees this one in flight.
    gameObject->SetActive(false);
    Arrive();
    // The arrival's game work (the gold label, a level-up's choice) may rearrange the HUD.
    points.Forget();
}

}  // namespace vx
