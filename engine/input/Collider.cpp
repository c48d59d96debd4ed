#include "engine/input/Collider.h"

#include <algorithm>

namespace vx {
namespace {
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders = [] {
        std::vector<Collider*> v;
        v.reserve(256);  // the board's slots and every pooled unit, without regrowing in play
        return v;
    }();
    return colliders;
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
    if (std::find(colliders.begin(), colliders.end(), this) == colliders.end()) colliders.push_back(this);
}

void Collider::OnDisable() {
    Unregister(this);
}

}  // namespace vx
