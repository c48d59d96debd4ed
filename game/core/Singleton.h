#pragma once
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"

namespace vx {

/// Base of every scene manager: one global access point per class. The first instance
/// created registers itself; later ones stay in the scene unregistered. A destroyed instance
/// counts as absent, so the manager of a newly loaded scene registers itself.
///
/// `T::Instante` is read like a plain `T*` but cannot be assigned: only the manager's own Awake
/// registers it, and a test that builds a manager whose Awake never runs registers it through
/// a SingletonScope.
///
/// `Base` is Behaviour, or a manager of a lower layer that this one completes (GameController
/// completes the BattleState of game/core/): the instance then registers under both names, so
/// the lower layers reach it without knowing the class above them.
template <class T, class Base = Behaviour>
class Singleton : public Base {
    static inline T* instance_ = nullptr;

public:
    using SingletonType = T;
    using SingletonBase = Base;

    /// The registered instance, or null.
    static inline T* const& Instante = instance_;

    ~Singleton() override {
        // Compared as the base: by now the deriving part is gone, so no cast to T is allowed.
        if (registered_ == this) Set(nullptr, nullptr);
    }

    /// The creation step. Deriving classes that override Awake call this first.
    void Awake() override {
        Base::Awake();
        if (instance_ != nullptr) return;
        Set(static_cast<T*>(this), this);
    }

private:
    friend class SingletonScope;

    static void Set(T* instance, Singleton* owner) {
        instance_ = instance;
        registered_ = owner;
    }

    static inline Singleton* registered_ = nullptr;
};

/// Registers managers by hand for as long as it lives, for tests that build a manager on a
/// parked object whose Awake never runs. On destruction it restores what was registered
/// before, most recent first. A registered manager that is destroyed first unregisters itself.
class SingletonScope {
public:
    SingletonScope() = default;
    SingletonScope(const SingletonScope&) = delete;
    SingletonScope& operator=(const SingletonScope&) = delete;
    ~SingletonScope() {
        while (!restore_.empty()) {
            restore_.back()();
            restore_.pop_back();
        }
    }

    /// Makes `instance` the registered manager of its class until this scope ends.
    template <class M>
    void Register(M* instance) {
        using T = typename M::SingletonType;
        using Base = Singleton<T, typename T::SingletonBase>;
        T* previous = Base::instance_;
        Base* previousOwner = Base::registered_;
        Base::Set(instance, instance);
        restore_.push_back([previous, previousOwner] { Base::Set(previous, previousOwner); });
        // A manager that completes a lower one is registered under the lower name as well.
        if constexpr (!std::is_same_v<typename T::SingletonBase, Behaviour>)
            Register(static_cast<typename T::SingletonBase*>(instance));
    }

private:
    std::vector<std::function<void()>> restore_;
};

}  // namespace vx
