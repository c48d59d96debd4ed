#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// Base of every scene manager: one global access point per class. The first instance
/// created registers itself; later ones stay in the scene unregistered. A destroyed instance
/// counts as absent, so the manager of a newly loaded scene registers itself.
template <class T>
class Singleton : public Behaviour {
public:
    static inline T* Instante = nullptr;

    ~Singleton() override {
        // Compared as the base: by now the deriving part is gone, so no cast to T is allowed.
        if (registered_ == this) {
            registered_ = nullptr;
            Instante = nullptr;
        }
    }

    /// The creation step. Deriving classes that override Awake call this first.
    void Awake() override {
        if (Instante != nullptr) return;
        Instante = static_cast<T*>(this);
        registered_ = this;
    }

private:
    static inline Singleton* registered_ = nullptr;
};

}  // namespace vx
