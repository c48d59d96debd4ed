#include "game/progression/FlyingPickup.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SessionLocals.h"
#include "engine/core/Time.h"

namespace vx {

namespace {

/// What every pickup in flight reads of the HUD in a fixed step, read once per step and shared:
/// reading it walks up the HUD's hierarchy, and after a fight's kills dozens of pickups fly at
/// once. Nothing that runs between two pickups' steps moves the HUD (the crowd moves units, the
/// other pickups only themselves), except what an arrival does, so an arrival forgets it.
///
/// The targets' screen points are the very values a fresh read gives. Whether the pickups' panel
/// stands plain (it and every ancestor at the origin, unturned, unscaled) lets a pickup skip its
/// own walks: through such levels a point's finite non-zero x and y come out as they went in,
/// and a z of +0 stays +0 (adding or taking away a zero, turning by an identity whose other
/// terms are all zeros, scaling by 1), so its local point is its screen point to the bit.
struct HudTargetPoints {
    struct Entry {
        const Transform* target = nullptr;
        long long step = -1;
        Vector3 point;
    };
    Entry entries[2];
    int next = 0;  // the entry a new target takes
    const Transform* panel = nullptr;
    long long panelStep = -1;
    bool panelPlain = false;

    Vector3 Of(const Transform* target, long long step) {
        for (Entry& e : entries) {
            if (e.target == target && e.step == step) return e.point;
        }
        Entry& e = entries[next];
        next = (next + 1) % 2;
        e = {target, step, target->position()};
        return e.point;
    }
    /// True when `parent` and every ancestor of it stand at the origin, unturned and unscaled.
    bool Plain(const Transform* parent, long long step) {
        if (parent != panel || step != panelStep) {
            panel = parent;
            panelStep = step;
            panelPlain = parent != nullptr;
            for (const Transform* t = parent; t && panelPlain; t = t->parent()) {
                panelPlain = t->localPosition() == Vector3::Zero() &&
                             t->localRotation() == Quaternion::Identity() &&
                             t->localScale() == Vector3::One();
            }
        }
        return panelPlain;
    }
    void Forget() {
        for (Entry& e : entries) e.step = -1;
        panelStep = -1;
    }
};

/// A point that a plain panel passes through unchanged, to the bit (see HudTargetPoints).
bool PassesPlainPanel(Vector3 p) {
    return p.x != 0 && p.y != 0 && std::isfinite(p.x) && std::isfinite(p.y) && p.z == 0 && !std::signbit(p.z);
}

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
    HudTargetPoints& points = TargetPoints();
    const long long step = Time::fixedStepCount();
    const bool plain = points.Plain(transform->parent(), step);
    const Vector3 local = transform->localPosition();
    // Only x and y of where it stands are read, so its z need not pass.
    const Vector3 from = plain && PassesPlainPanel({local.x, local.y, 0}) ? local : transform->position();
    const Vector3 to = points.Of(target, step);
    Vector3 pos = Vector3::MoveTowards({from.x, from.y, 0}, {to.x, to.y, 0}, currentSpeed);
    pos.z = 0;
    if (plain && PassesPlainPanel(pos)) {
        transform->SetLocalPosition(pos);
    } else {
        transform->SetPosition(pos);
    }
    if (Vector2::Distance({pos.x, pos.y}, {to.x, to.y}) > ARRIVAL_DISTANCE) return;
    // Back to the pool first, so a level-up that pauses the game never sees this one in flight.
    gameObject->SetActive(false);
    Arrive();
    // The arrival's game work (the gold label, a level-up's choice) may rearrange the HUD.
    points.Forget();
}

}  // namespace vx
