#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/SessionLocals.h"
#include "engine/scene/Component.h"

namespace vx {

/// The manager of class `T` registered in one session, and the Singleton base that registered
/// it (a manager is told apart from a newer one by that base, which is still there while the
/// manager is destroyed).
template <class T>
struct ManagerRegistration {
    T* instance = nullptr;
    const void* owner = nullptr;
};

/// What `T::Instante` is: reads like a plain `T*` (the registered manager of the current session,
/// or null) and cannot be assigned or copied. A lookup is a couple of loads.
template <class T>
class ManagerRef {
public:
    constexpr ManagerRef() = default;
    ManagerRef(const ManagerRef&) = delete;
    ManagerRef& operator=(const ManagerRef&) = delete;

    operator T*() const { return SessionLocals::Current().Get<ManagerRegistration<T>>().instance; }
    T* operator->() const { return *this; }
};

/// Base of every scene manager: one access point per class in each session
/// (engine/scene/Session.h). The first instance whose Awake runs registers itself in the session
/// it was made in; later ones stay in the scene unregistered. A destroyed instance counts as
/// absent, so the manager of a newly loaded scene registers itself.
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
public:
    using SingletonType = T;
    using SingletonBase = Base;

    /// The current session's registered instance, or null.
    static inline const ManagerRef<T> Instante{};

    Singleton() : home_(&SessionLocals::Current()), homeSerial_(home_->serial()) {}

    ~Singleton() override {
        // Compared as the base: by now the deriving part is gone, so no cast to T is allowed.
        if (!SessionLocals::Alive(home_, homeSerial_)) return;
        auto* r = home_->Find<ManagerRegistration<T>>();
        if (r && r->owner == static_cast<const void*>(this)) *r = ManagerRegistration<T>{};
    }

    /// The creation step. Deriving classes that override Awake call this first.
    void Awake() override {
        Base::Awake();
        auto& r = home_->Get<ManagerRegistration<T>>();
        if (r.instance != nullptr) return;
        r = ManagerRegistration<T>{static_cast<T*>(this), this};
    }

private:
    friend class SingletonScope;

    SessionLocals* home_;  // the session the manager was made in
    uint64_t homeSerial_;
};

/// Registers managers by hand for as long as it lives, for tests that build a manager on a
/// parked object whose Awake never runs. On destruction it restores what was registered
/// before, most recent first (in sessions still alive). A registered manager that is destroyed
/// first unregisters itself.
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

    /// Makes `instance` the registered manager of its class, in the session it was made in, until
    /// this scope ends.
    template <class M>
    void Register(M* instance) {
        using T = typename M::SingletonType;
        using Base = Singleton<T, typename T::SingletonBase>;
        Base* base = instance;
        SessionLocals* home = base->home_;
        const uint64_t serial = base->homeSerial_;
        auto& slot = home->Get<ManagerRegistration<T>>();
        const ManagerRegistration<T> previous = slot;
        slot = ManagerRegistration<T>{instance, base};
        restore_.push_back([home, serial, previous] {
            if (SessionLocals::Alive(home, serial)) home->Get<ManagerRegistration<T>>() = previous;
        });
        // A manager that completes a lower one is registered under the lower name as well.
        if constexpr (!std::is_same_v<typename T::SingletonBase, Behaviour>)
            Register(static_cast<typename T::SingletonBase*>(instance));
    }

private:
    std::vector<std::function<void()>> restore_;
};

}  // namespace vx
