#pragma once
#include <vector>

#include "engine/input/Ray.h"
#include "engine/input/RaycastHit.h"
#include "engine/scene/Component.h"

namespace vx {

/// A shape that rays can hit. Colliders that are enabled on an object active in the scene are
/// kept in one registry, which Physics::Raycast walks instead of the scene.
class Collider : public Behaviour {
public:
    ~Collider() override;

    /// Hit test against this shape alone, whether or not it is enabled: the nearest point where
    /// the ray enters the shape at most `maxDistance` along it. A ray starting inside misses.
    /// `ray.direction` must be unit length. Fills `hit` only on a hit.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// The colliders enabled and active in the scene, in the order they were enabled.
    /// Valid until a collider is enabled or disabled.
    static const std::vector<Collider*>& Enabled();
};

}  // namespace vx
