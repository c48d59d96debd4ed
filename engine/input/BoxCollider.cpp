/*
 * Tests a ray against a box aligned to the world axes. WorldBounds derives the box from the
 * transform's position and scale, leaving its rotation out, and Raycast narrows the ray's span
 * inside that box axis by axis.
 */
#include "engine/input/BoxCollider.h"

#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"

namespace vx {

void BoxCollider::WorldBounds(Vector3& min, Vector3& max) const {
    Vector3 scale = transform->lossyScale();
    Vector3 c = transform->position() + Vector3::Scale(center, scale);
    Vector3 s = Vector3::Scale(size, scale);
    // A negative scale would otherwise put min above max.
    Vector3 half{std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    min = c - half;
    max = c + half;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Vector3 lo, hi;
    WorldBounds(lo, hi);
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float mn[3] = {lo.x, lo.y, lo.z};
    const float mx[3] = {hi.x, hi.y, hi.z};
    // Slab test: the ray is inside the box between the latest entry and the earliest exit.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside,
        // otherwise the axis sets no limit.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < mn[axis] || o[axis] > mx[axis]) return false;
            continue;
        }
        float t0 = (mn[axis] - o[axis]) / d[axis];
        float t1 = (mx[axis] - o[axis]) / d[axis];
        float sign = -1;  // entering through the min face
        // With faces at 2 and 4, an origin at 6 and direction -1, t0 is 4 and t1 is 2; swapped,
        // the ray enters at 2 through the max face.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // A negative entry means the origin is inside the box or past it, which counts as no hit.
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    hit.normal = {enterAxis == 0 ? enterSign : 0, enterAxis == 1 ? enterSign : 0,
                  enterAxis == 2 ? enterSign : 0};
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

}  // namespace vx
