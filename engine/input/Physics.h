#pragma once
#include <limits>

#include "engine/input/LayerMask.h"
#include "engine/input/Ray.h"
#include "engine/input/RaycastHit.h"

namespace vx {

/// Ray casts against the colliders enabled on objects active in the scene.
class Physics {
public:
    /// The nearest hit within `maxDistance` among colliders whose object's layer is in `mask`.
    /// The direction need not be unit length (a zero direction hits nothing); distances are in
    /// world units. `hit` is filled only when this returns true.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask mask = LayerMask::Everything());
};

}  // namespace vx
