#pragma once
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

/// Position, rotation and scale of an object, relative to its parent, with ordered children.
class Transform : public Component {
public:
    ~Transform() override;

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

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

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3::Forward(); }

    /// A root at the origin, unturned and unscaled (the pool holding every unit and pickup): its
    /// children's world placement is their local one. Called for every placement read and write
    /// under it, so the usual exact bits are tried first.
    bool IsPlainRoot() const {
        if (parent_) return false;
        static constexpr Vector3 zero{0, 0, 0}, one{1, 1, 1};
        static constexpr Quaternion identity{0, 0, 0, 1};
        if (std::memcmp(&localPosition, &zero, sizeof zero) == 0 &&
            std::memcmp(&localRotation, &identity, sizeof identity) == 0 &&
            std::memcmp(&localScale, &one, sizeof one) == 0)
            return true;
        // Negative zeros are still the origin and unturned.
        return localPosition == Vector3::Zero() && localRotation == Quaternion::Identity() &&
               localScale == Vector3::One();
    }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace vx
