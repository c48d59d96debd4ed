#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

/// Position, rotation and scale of an object, relative to its parent, with ordered children.
///
/// The local placement is written only through its setters, so that each transform knows at all
/// times whether it is a plain root (see IsPlainRoot): the world placement of its children is
/// then their local one, and reading or writing it costs no more than a member access.
class Transform : public Component {
public:
    ~Transform() override;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        UpdatePlainRoot();
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        UpdatePlainRoot();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        UpdatePlainRoot();
    }

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    /// Makes room for `count` children, so that parenting that many here allocates nothing (a
    /// panel that pooled objects come and go under).
    void ReserveChildren(size_t count) { children_.reserve(count); }
    /// Direct child by object name, or null.
    Transform* Find(std::string_view name) const;
    /// Moves this transform under `parent` (null: to the scene root), appended as the last child.
    /// With worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;

    Vector3 position() const {
        if (!parent_ || parent_->plainRoot_) return localPosition_;
        return parent_->TransformPoint(localPosition_);
    }
    void SetPosition(Vector3 world) {
        localPosition_ = !parent_ || parent_->plainRoot_ ? world : parent_->InverseTransformPoint(world);
        UpdatePlainRoot();
    }
    // Under a parent the world rotation is normalised, a plain root's included: the same bits
    // whichever way it is reached.
    Quaternion rotation() const {
        if (!parent_) return localRotation_;
        if (parent_->plainRoot_) return localRotation_.Normalized();
        return RotationUnderParent();
    }
    void SetRotation(Quaternion world) {
        if (!parent_) {
            localRotation_ = world;
            UpdatePlainRoot();
        } else if (parent_->plainRoot_) {
            localRotation_ = world.Normalized();
        } else {
            SetRotationUnderParent(world);
        }
    }
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3::Forward(); }

    /// A root at the origin, unturned and unscaled (the pool holding every unit and pickup): its
    /// children's world placement is their local one. Kept up to date by every write of the
    /// local placement and of the parent.
    bool IsPlainRoot() const { return plainRoot_; }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    // Negative zeros are still the origin and unturned.
    void UpdatePlainRoot() {
        plainRoot_ = !parent_ && localPosition_ == Vector3::Zero() &&
                     localRotation_ == Quaternion::Identity() && localScale_ == Vector3::One();
    }
    Quaternion RotationUnderParent() const;
    void SetRotationUnderParent(Quaternion world);

    // What reading and writing the world placement touches first, side by side: a fight moves
    // and turns every unit each step.
    Transform* parent_ = nullptr;
    Vector3 localPosition_;
    Quaternion localRotation_;
    bool plainRoot_ = true;  // what UpdatePlainRoot found last
    Vector3 localScale_ = Vector3::One();
    std::vector<Transform*> children_;
};

}  // namespace vx
