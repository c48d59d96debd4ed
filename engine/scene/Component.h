#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"

namespace vx {

class Behaviour;
class GameObject;
class Transform;

/// The id of a method name (FNV-1a), by which animation events find their method without
/// comparing names.
constexpr uint32_t MethodId(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char ch : name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return h;
}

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
    /// This component as a behaviour, or null (cheaper than a dynamic_cast).
    virtual Behaviour* AsBehaviour() { return nullptr; }

    // What the renderer makes of a component, told by a field read instead of a cast: the
    // renderer walks every component of every object in every frame. Each drawn kind sets it in
    // its constructor, so a class derived from one of them is that kind too.
    enum class DrawKind : uint8_t { None, Shape, Effect, Canvas, Video, Image, Label, Selectable };
    DrawKind drawKind() const { return drawKind_; }

protected:
    DrawKind drawKind_ = DrawKind::None;

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

/// A component with lifecycle hooks, routines and named methods.
/// Hooks: Awake (once, when the object first becomes active), OnEnable, Start (once, before the
/// first Update), Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy.
class Behaviour : public Component {
public:
    ~Behaviour() override;
    Behaviour* AsBehaviour() final { return this; }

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
    bool CallMethod(std::string_view name) { return CallMethod(MethodId(name), name); }
    /// The same, with the name's MethodId already known.
    bool CallMethod(uint32_t id, std::string_view name);

    /// Awake has run.
    bool awoken() const { return awoken_; }
    /// Start has run.
    bool started() const { return started_; }

protected:
    /// While idle, Update is not called (LateUpdate and FixedUpdate are): for a behaviour whose
    /// Update has nothing to do until one of its own methods wakes it, so that a frame does not
    /// visit it for nothing. It keeps its place in the execution order, and one woken during a
    /// frame's Updates is called in that frame if it comes after the one that woke it, as if it
    /// had been visited and found something to do.
    void SetUpdateIdle(bool idle);
    bool updateIdle() const { return updateIdle_; }
    /// The same for FixedUpdate: while idle, FixedUpdate is not called (for the many behaviours of
    /// one kind of which only the first has anything to do in a fixed step).
    void SetFixedUpdateIdle(bool idle);
    bool fixedUpdateIdle() const { return fixedUpdateIdle_; }

public:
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

public:
    /// A per-frame hook of one behaviour, called without looking at its object first.
    using HookCall = void (*)(Behaviour*);
    /// The per-frame hooks of a concrete type, called directly (no virtual dispatch): the hook
    /// lists keep them beside the behaviours, so a frame's walk reads the list alone and each
    /// behaviour's own fields, not the first bytes of every object it calls.
    struct HookCalls {
        HookCall update, lateUpdate, fixedUpdate;
    };

private:
    template <class T>
    friend struct BehaviourHookCalls;
    template <class T>
    friend constexpr uint8_t BehaviourHooksOf();
    // Virtual calls, for a behaviour made some other way than AddComponent.
    static const HookCalls VIRTUAL_CALLS;
    const HookCalls* calls_ = &VIRTUAL_CALLS;

    // Which per-frame hooks the concrete type defines (see BehaviourHooksOf); a behaviour made
    // some other way than AddComponent counts as defining all of them.
    static constexpr uint8_t HOOK_UPDATE = 1, HOOK_LATE_UPDATE = 2, HOOK_FIXED_UPDATE = 4;
    uint8_t hooks_ = HOOK_UPDATE | HOOK_LATE_UPDATE | HOOK_FIXED_UPDATE;
    bool running_ = false;          // on the engine's hook lists: started, enabled, active in the scene
    bool updateIdle_ = false;       // off the Update list while running (SetUpdateIdle)
    bool fixedUpdateIdle_ = false;  // off the FixedUpdate list while running (SetFixedUpdateIdle)
    int runningOrder_ = 0;          // execution order it was listed under (no virtual call when destroyed)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
    struct Method {
        std::string name;
        uint32_t id;  // MethodId(name)
        std::function<void()> call;
    };
    std::vector<Method> methods_;
};

/// The direct calls of T's hooks: T's own (or inherited) Update, LateUpdate and FixedUpdate,
/// named as T's so that the call is not dispatched through the object; a hook T cannot name from
/// here (declared private) is called virtually. Only for an object whose type is exactly T (what
/// AddComponent<T> makes).
template <class T>
struct BehaviourHookCalls {
    static void Update(Behaviour* b) {
        if constexpr (requires(T & t) { t.T::Update(); }) {
            static_cast<T*>(b)->T::Update();
        } else {
            b->Update();
        }
    }
    static void LateUpdate(Behaviour* b) {
        if constexpr (requires(T & t) { t.T::LateUpdate(); }) {
            static_cast<T*>(b)->T::LateUpdate();
        } else {
            b->LateUpdate();
        }
    }
    static void FixedUpdate(Behaviour* b) {
        if constexpr (requires(T & t) { t.T::FixedUpdate(); }) {
            static_cast<T*>(b)->T::FixedUpdate();
        } else {
            b->FixedUpdate();
        }
    }
    static constexpr Behaviour::HookCalls CALLS{&Update, &LateUpdate, &FixedUpdate};
    static void Set(T* b) { b->calls_ = &CALLS; }
};

/// The per-frame hooks (Update, LateUpdate, FixedUpdate) that behaviour type T defines itself
/// or inherits from a class between it and Behaviour. A hook whose override cannot be seen from
/// here (private, or overloaded) counts as defined, so nothing is ever left out.
template <class T>
constexpr uint8_t BehaviourHooksOf() {
    uint8_t hooks = 0;
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) hooks |= Behaviour::HOOK_UPDATE;
    } else {
        hooks |= Behaviour::HOOK_UPDATE;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            hooks |= Behaviour::HOOK_LATE_UPDATE;
    } else {
        hooks |= Behaviour::HOOK_LATE_UPDATE;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            hooks |= Behaviour::HOOK_FIXED_UPDATE;
    } else {
        hooks |= Behaviour::HOOK_FIXED_UPDATE;
    }
    return hooks;
}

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
