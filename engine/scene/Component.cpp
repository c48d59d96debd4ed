#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace vx {

Component::~Component() = default;

const Behaviour::HookCalls Behaviour::VIRTUAL_CALLS{
    [](Behaviour* b) { b->Update(); },
    [](Behaviour* b) { b->LateUpdate(); },
    [](Behaviour* b) { b->FixedUpdate(); },
};

Behaviour::~Behaviour() {
    if (Engine* e = Engine::Current()) {
        e->Unregister(this);
        e->scheduler().StopAll(this);
        e->scheduler().CancelInvoke(this);
    }
}

void Behaviour::SetUpdateIdle(bool idle) {
    if (updateIdle_ == idle) return;
    if (!running_) {
        // Not on the lists yet: the flag decides whether it joins the Update list when it does.
        updateIdle_ = idle;
    } else if (Engine* engine = Engine::Current()) {
        engine->SetUpdateIdle(this, idle);
    }
}

void Behaviour::SetFixedUpdateIdle(bool idle) {
    if (fixedUpdateIdle_ == idle) return;
    if (!running_) {
        fixedUpdateIdle_ = idle;
    } else if (Engine* engine = Engine::Current()) {
        engine->SetFixedUpdateIdle(this, idle);
    }
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject && gameObject->scene()) gameObject->scene()->StructureChanged();
    if (!gameObject || !gameObject->activeInHierarchy() || gameObject->scene()->building()) return;
    if (value) {
        if (!awoken_) RunAwake();
        if (enabled_ && !enableCalled_) RunEnable();
    } else if (enableCalled_) {
        // Disabling a behaviour keeps its routines; only deactivating its object stops them.
        enableCalled_ = false;
        Engine::Current()->RemoveRunning(this);
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && enableCalled_ && gameObject->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject->activeInHierarchy()) {
        Log::Warning("Routine not started: " + gameObject->name + " is inactive");
        return {};
    }
    return Engine::Current()->scheduler().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine routine) {
    Engine::Current()->scheduler().Stop(routine);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->scheduler().StopAll(this);
}

void Behaviour::Invoke(std::string name, float seconds) {
    Engine::Current()->scheduler().Invoke(this, std::move(name), seconds);
}

void Behaviour::CancelInvoke() {
    if (Engine* e = Engine::Current()) e->scheduler().CancelInvoke(this);
}

void Behaviour::RegisterMethod(std::string name, std::function<void()> method) {
    for (auto& m : methods_) {
        if (m.name == name) {
            m.call = std::move(method);
            return;
        }
    }
    const uint32_t id = MethodId(name);
    methods_.push_back({std::move(name), id, std::move(method)});
}

bool Behaviour::CallMethod(uint32_t id, std::string_view name) {
    for (auto& m : methods_) {
        // The id sorts out the others; the name settles a rare clash of ids.
        if (m.id == id && m.name == name) {
            m.call();
            return true;
        }
    }
    return false;
}

void Behaviour::RunAwake() {
    if (awoken_) return;
    awoken_ = true;
    sequence_ = Engine::Current()->NextSequence();
    Awake();
}

void Behaviour::RunEnable() {
    if (enableCalled_ || destroyed_) return;
    enableCalled_ = true;
    if (started_) {
        Engine::Current()->AddRunning(this);
    } else {
        Engine::Current()->QueueStart(this);
    }
    OnEnable();
}

void Behaviour::RunDisable() {
    // The object goes inactive (or the behaviour is destroyed): its routines end even when the
    // behaviour was already disabled on its own and so gets no second OnDisable.
    if (enableCalled_) {
        enableCalled_ = false;
        if (Engine* e = Engine::Current()) e->RemoveRunning(this);
        OnDisable();
    }
    StopAllCoroutines();
}

void Behaviour::RunActivation(std::vector<Behaviour*>& list) {
    // Insertion sort: stable and allocation-free, and a single pass when every behaviour has the
    // same order, which is nearly always the case.
    for (size_t i = 1; i < list.size(); ++i) {
        Behaviour* b = list[i];
        const int order = b->ExecutionOrder();
        size_t j = i;
        while (j > 0 && list[j - 1]->ExecutionOrder() > order) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = b;
    }
    for (Behaviour* b : list) {
        // An earlier OnEnable may have deactivated this one's object again.
        if (!b->gameObject->activeInHierarchy()) continue;
        if (!b->awoken_) b->RunAwake();
        if (b->enabled_ && b->gameObject->activeInHierarchy()) b->RunEnable();
    }
}

void Behaviour::RunStart() {
    if (started_) return;
    started_ = true;
    // Joins the per-frame lists before Start runs, as if it had been running all along: a
    // Start that disables its own behaviour takes it off them again.
    Engine::Current()->AddRunning(this);
    Start();
}

void Behaviour::RunDestroy() {
    if (destroyed_) return;
    RunDisable();
    destroyed_ = true;
    if (awoken_) OnDestroy();
    if (Engine* e = Engine::Current()) {
        e->Unregister(this);
        e->scheduler().StopAll(this);
        e->scheduler().CancelInvoke(this);
    }
}

}  // namespace vx
