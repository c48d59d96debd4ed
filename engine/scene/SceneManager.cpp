/*
 * Replaces the running scene, at once or at the start of a frame, and keeps a second scene whose
 * objects outlive the switch. Both ways of loading look the name up among the registered builders,
 * fill a fresh Scene that is not running yet and end in Activate, which unloads the old scene
 * before it starts the new one. A LoadScene made during a frame or a switch only stores the name,
 * and ProcessLoads carries it out later.
 */
#include "engine/scene/SceneManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace vx {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    persistent_->StartRunning();
}

SceneManager::~SceneManager() {
    UnloadAll();
}

SceneManager* SceneManager::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->scenes() : nullptr;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

Scene* SceneManager::LoadScene(const std::string& name) {
    if (!builders_.count(name)) {
        Log::Error("No scene named " + name);
        return nullptr;
    }
    Engine* engine = Engine::Current();
    if (activating_ || (engine && engine->inFrame())) {
        // Unloading now would free the behaviour (or the scene start-up) that is calling us.
        deferredLoad_ = name;
        return nullptr;
    }
    return LoadNow(name);
}

Scene* SceneManager::LoadNow(const std::string& name) {
    // The new scene is built while the old one is still active, so a builder that asks for
    // activeScene() gets the old one.
    auto scene = std::make_unique<Scene>(name);
    builders_[name](*scene);
    Activate(std::move(scene));
    return active_.get();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!builders_.count(name)) {
        Log::Error("No scene named " + name);
        return op;  // never progresses
    }
    // A newer request takes over: whatever an earlier one had built is dropped, and its handle is
    // no longer updated.
    loadOp_ = op;
    loadingName_ = name;
    loading_.reset();
    return op;
}

void SceneManager::ProcessLoads() {
    // The name is emptied before the load runs, so a LoadScene made by the new scene's start-up
    // can store its own name for the next call.
    if (!deferredLoad_.empty()) LoadNow(std::exchange(deferredLoad_, {}));
    if (!loadOp_) return;
    // Building and activating take separate calls: even with activation allowed, the switch comes
    // one call after the build.
    if (!loading_) {
        loading_ = std::make_unique<Scene>(loadingName_);
        builders_[loadingName_](*loading_);
        loadOp_->progress = 0.9f;  // loaded; activation is held back until allowed
        return;
    }
    if (!loadOp_->allowSceneActivation) return;
    // Moved out first, so that a LoadSceneAsync made while the scene starts can store its own
    // operation without this one losing its result.
    auto op = std::move(loadOp_);
    Activate(std::move(loading_));
    op->progress = 1.0f;
    op->isDone = true;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    activating_ = true;
    if (active_) active_->Unload();
    active_ = std::move(scene);
    active_->StartRunning();
    sceneLoaded.Invoke(*active_);
    // Cleared only after the listeners have run, so a LoadScene made by one of them is deferred
    // too.
    activating_ = false;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go || go->scene() == persistent_.get()) return;
    if (go->transform->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + go->name);
        return;
    }
    Scene* from = go->scene();
    // The list is complete before anything moves. It grows while the loop walks it, hence the
    // index: a root with two children, one of which has a child, gives four entries, parents
    // first.
    std::vector<GameObject*> subtree{go};
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* c : subtree[i]->transform->children()) subtree.push_back(c->gameObject);
    }
    for (GameObject* o : subtree) persistent_->Adopt(from->Take(o));
}

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    if (active_) {
        if (GameObject* go = active_->Find(nameOrPath)) return go;
    }
    return persistent_->Find(nameOrPath);
}

void SceneManager::UnloadAll() {
    loadOp_.reset();
    loading_.reset();
    deferredLoad_.clear();
    if (active_) active_->Unload();
    active_.reset();
    if (persistent_) persistent_->Unload();
}

}  // namespace vx
