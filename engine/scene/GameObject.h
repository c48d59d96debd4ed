#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx {

class Component;
class Behaviour;
class Transform;
class Scene;
template <class T>
constexpr uint8_t BehaviourHooksOf();
template <class T>
struct BehaviourHookCalls;

/// A scene object: a name, an active flag, one transform and its components.
/// Owned by its Scene; lives as long as the scene (pooled objects are never destroyed).
class GameObject {
public:
    GameObject(Scene* scene, std::string name, bool rectTransform);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    int layer = 0;
    Transform* transform = nullptr;

    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    /// False when this object or any parent is inactive, or the object's scene is not running.
    bool activeInHierarchy() const;
    /// Deactivating calls OnDisable on every component under it that was active and stops their
    /// routines; activating calls Awake (first time) and OnEnable.
    void SetActive(bool value);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            raw->hooks_ = BehaviourHooksOf<T>();
            BehaviourHookCalls<T>::Set(raw);
        }
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const;

    /// Calls the method registered under `method` on every behaviour of this object.
    /// Returns false when none had it.
    bool SendMessage(std::string_view method);
    /// The same, with the name's MethodId already known (animation events keep it).
    bool SendMessage(uint32_t methodId, std::string_view method);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    size_t ChildCount() const;
    GameObject* ChildObject(size_t index) const;

    // Engine internals.
    void SetScene(Scene* scene) { scene_ = scene; }
    void Attach(std::unique_ptr<Component> component);
    void CollectBehaviours(std::vector<Behaviour*>& out, bool onlyActive) const;
    /// Runs the lifecycle hooks after this object's activity in the scene may have changed.
    void OnHierarchyChanged(bool wasActiveInHierarchy);

private:
    Scene* scene_;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Shows or hides `go`; an object the scene was built without (null) is skipped, so panels can
/// switch their optional parts without checking each one.
inline void SetActiveIfPresent(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace vx

#include "engine/scene/Transform.h"

namespace vx {
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < ChildCount(); ++i) {
        if (T* t = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (size_t i = 0; i < ChildCount(); ++i)
        ChildObject(i)->GetComponentsInChildren<T>(out, includeInactive);
}
}  // namespace vx
