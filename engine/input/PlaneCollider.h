#pragma once
#include "engine/core/Math.h"
#include "engine/input/Collider.h"

namespace vx {

/// A horizontal plane through the object's position + `center` (local units, scaled). Unless
/// `infinite`, it is the rectangle of `size` (x by z, local units, scaled) around that point.
/// Rays hit it from above and from below.
class PlaneCollider : public Collider {
public:
    Vector3 center;
    Vector2 size{10, 10};  // x and z extent
    bool infinite = false;

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace vx
