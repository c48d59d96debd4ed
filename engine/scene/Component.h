#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"

namespace vx {

class GameObject;
class Transform;

/// Something attached to a GameObject. Owned by its object; destroyed with it.
class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject = nullptr;  // set when attached; never null afterwards
    Transform* transform = nullptr;    // the object's transform

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Expires when this component is destroyed; lets broadcasts and delayed calls skip the dead.
    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

/// A component with lifecycle hooks, routines and named methods.
/// Hooks: Awake (once, when the object first becomes active), OnEnable, Start (once, before the
/// first Update), Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Lower values run first within every hook (stable for equal values).
    virtual int ExecutionOrder() const { return 0; }

    bool enabled() const { return enabled_; }
    /// Enabling or disabling calls OnEnable/OnDisable when the object is active in the scene.
    void SetEnabled(bool value);
    /// Enabled, on an object active in the scene, and awake.
    bool isActiveAndEnabled() const;

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    /// Calls the method registered under `name` after `seconds` of game time.
    void Invoke(std::string name, float seconds);
    void CancelInvoke();

    /// Registers a method that Invoke and GameObject::SendMessage can call by name.
    void RegisterMethod(std::string name, std::function<void()> method);
    /// Calls a registered method; false when there is none of that name.
    bool CallMethod(std::string_view name);

    /// Awake has run.
    bool awoken() const { return awoken_; }
    /// Start has run.
    bool started() const { return started_; }
    /// OnEnable has run and no OnDisable since.
    bool enableCalled() const { return enableCalled_; }

private:
    // The lifecycle is driven by the engine alone: game code never calls these.
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();
    /// Awake (first time) and OnEnable for each behaviour of `list` still active in the scene,
    /// in execution order (stable, so equal orders keep the list's hierarchy order).
    static void RunActivation(std::vector<Behaviour*>& list);

    uint64_t sequence_ = 0;  // order of Awake, for stable sorting within an execution order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace vx

#include "engine/scene/GameObject.h"

namespace vx {
template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
}  // namespace vx
