#pragma once
#include "engine/core/Math.h"

namespace vx {

/// A half-line in world space. `direction` is unit length when made by the camera.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vx
