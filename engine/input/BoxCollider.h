#pragma once
#include "engine/input/Collider.h"

namespace vx {

/// A box, axis-aligned in the world: `center` and `size` are in the object's local units and
/// follow its position and scale; its rotation is not applied.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    /// World-space corners of the box.
    void WorldBounds(Vector3& min, Vector3& max) const;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace vx
