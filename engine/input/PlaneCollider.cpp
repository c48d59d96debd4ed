/*
 * Intersects a ray with a horizontal plane by solving for the distance at which the ray reaches
 * the plane's height, then checks the rectangle's bounds.
 */
#include "engine/input/PlaneCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace vx {

bool PlaneCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Vector3 scale = transform->lossyScale();
    Vector3 c = transform->position() + Vector3::Scale(center, scale);
    if (std::fabs(ray.direction.y) < 1e-9f) return false;  // parallel to the plane
    float t = (c.y - ray.origin.y) / ray.direction.y;
    // From height 10 with direction y -0.5, a plane at 0 gives t = 20; a negative t lies behind
    // the origin.
    if (t < 0 || t > maxDistance) return false;
    Vector3 p = ray.GetPoint(t);
    p.y = c.y;  // exactly on the plane, whatever the rounding
    if (!infinite) {
        float halfX = std::fabs(size.x * scale.x) * 0.5f;
        // `size.y` is the extent along z; fabs keeps it positive under a mirrored scale.
        float halfZ = std::fabs(size.y * scale.z) * 0.5f;
        if (std::fabs(p.x - c.x) > halfX || std::fabs(p.z - c.z) > halfZ) return false;
    }
    hit.distance = t;
    hit.point = p;
    hit.normal = {0, ray.direction.y < 0 ? 1.0f : -1.0f, 0};
    hit.collider = const_cast<PlaneCollider*>(this);
    return true;
}

}  // namespace vx
