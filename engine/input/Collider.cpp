/*
 * Adds a collider to its session's list when it is enabled and takes it out when it is disabled or
 * destroyed; erasing keeps the order of the others, which settles ties in Physics::Raycast.
 */
#include "engine/input/Collider.h"

#include <algorithm>

#include "engine/core/SessionLocals.h"

namespace vx {
namespace {
// One session's list: its components come and go with its scenes.
struct ColliderList {
    std::vector<Collider*> list;
    ColliderList() { list.reserve(256); }
};

std::vector<Collider*>& Registry() {
    return SessionLocals::Current().Get<ColliderList>().list;
}

void Unregister(Collider* c) {
    auto& colliders = Registry();
    auto it = std::find(colliders.begin(), colliders.end(), c);
    if (it != colliders.end()) colliders.erase(it);
}
}  // namespace

Collider::~Collider() {
    Unregister(this);
}

const std::vector<Collider*>& Collider::Enabled() {
    return Registry();
}

void Collider::OnEnable() {
    auto& colliders = Registry();
    // Unregister erases one entry only, so a second one would outlive the collider as a dangling
    // pointer.
    if (std::find(colliders.begin(), colliders.end(), this) == colliders.end()) colliders.push_back(this);
}

void Collider::OnDisable() {
    Unregister(this);
}

}  // namespace vx
