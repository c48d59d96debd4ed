/*
 * Finds the closest hit by testing the enabled colliders on the masked layers one by one with a
 * unit-length ray.
 */
#include "engine/input/Physics.h"

#include "engine/input/Collider.h"
#include "engine/scene/GameObject.h"

namespace vx {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
    Ray unit{ray.origin, ray.direction.Normalized()};
    if (unit.direction.SqrMagnitude() == 0) return false;
    bool found = false;
    float nearest = maxDistance;
    RaycastHit candidate;
    for (const Collider* c : Collider::Enabled()) {
        if (!mask.Contains(c->gameObject->layer)) continue;
        if (!c->Raycast(unit, nearest, candidate)) continue;
        // Ties keep the collider enabled first, so a pick never flickers between equals.
        if (found && candidate.distance >= nearest) continue;
        // Narrows the search for the colliders that follow: after a hit at 5, one at 8 is already
        // out of range.
        nearest = candidate.distance;
        hit = candidate;
        found = true;
    }
    return found;
}

}  // namespace vx
