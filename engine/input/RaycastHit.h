#pragma once
#include "engine/core/Math.h"

namespace vx {

class Collider;

/// Where a ray met a collider. `collider` stays valid as long as its object lives.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // along the ray, in world units
    Collider* collider = nullptr;
};

}  // namespace vx
