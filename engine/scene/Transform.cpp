/*
 * Keeps the parent and child links of the tree and converts placements between local and world
 * space. Only local values are stored; world ones are worked out by going up through the parents,
 * and writing one converts it back. Changing a parent also refreshes the plain-root flag, which
 * lets the header skip that climb, and tells the scene.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

namespace vx {

Transform::~Transform() {
    // Objects are freed one by one (a scene's list in any order, or one taken out of it), so
    // whichever goes first leaves no pointer to itself behind: children become roots.
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    // The children keep their local placement, which now counts as their world one, and one with
    // an identity placement becomes a plain root.
    for (Transform* c : children_) {
        c->parent_ = nullptr;
        c->UpdatePlainRoot();
    }
    if (Scene* scene = gameObject ? gameObject->scene() : nullptr; scene && !children_.empty())
        scene->RootsChanged();
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject->name == name) return c;
    }
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        if (parent_) {
            // Re-parenting under the same parent moves it to the end, like any re-parenting.
            auto& sib = parent_->children_;
            sib.erase(std::find(sib.begin(), sib.end(), this));
            sib.push_back(this);
            if (Scene* scene = gameObject->scene()) scene->StructureChanged();
        }
        return;
    }
    // Read before the links change, because all of these depend on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = gameObject->activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    const bool wasRoot = parent_ == nullptr;
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (Scene* scene = gameObject->scene()) {
        // Only a move to or from the root makes the kept root list stale; between two parents the
        // count alone moves.
        if (wasRoot != (parent_ == nullptr)) {
            scene->RootsChanged();
        } else {
            scene->StructureChanged();
        }
    }
    // Without worldPositionStays no setter runs below, so the flag has to be refreshed here.
    UpdatePlainRoot();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // The world scale is divided by the new parent's: 6 under a parent of 2 gives a local 3.
        // An axis where the parent has 0 takes the world value undivided.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        SetLocalScale(
            {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    // Comes last, so that the object reacts with its new parent and final placement in effect.
    gameObject->OnHierarchyChanged(wasActive);
}

// A root gives 0 whatever its place in the scene's list.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// Scales, turns, then shifts, and hands the result up: x = 1 with scale 2, no turn and position 5
// gives 7 in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Vector3::Scale(local, localScale_);
    p = localRotation_ * p + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the same steps in reverse, outermost parent first: 7 becomes 2, then 1. An axis with
// scale 0 is left undivided.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse() * (p - localPosition_);
    return {localScale_.x != 0 ? p.x / localScale_.x : p.x, localScale_.y != 0 ? p.y / localScale_.y : p.y,
            localScale_.z != 0 ? p.z / localScale_.z : p.z};
}

Quaternion Transform::RotationUnderParent() const {
    return (parent_->rotation() * localRotation_).Normalized();
}

// Needs a parent. The plain-root flag is not touched, since a transform with a parent never has it
// set.
void Transform::SetRotationUnderParent(Quaternion world) {
    localRotation_ = (parent_->rotation().Inverse() * world).Normalized();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// The position is where the pivot lies: at x = 300 with width 100, scale 2 and pivot 0.5, w is 200
// and x is 200.
void RectTransform::ScreenRect(float& x, float& y, float& w, float& h) const {
    Vector3 p = position();
    Vector3 s = lossyScale();
    w = sizeDelta.x * s.x;
    h = sizeDelta.y * s.y;
    x = p.x - pivot.x * w;
    y = p.y - pivot.y * h;
}

}  // namespace vx
