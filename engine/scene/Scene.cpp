/*
 * Owns the objects of a scene in one flat list, with the hierarchy kept only in their transforms,
 * and runs their lifecycle in bulk. Objects built before StartRunning stay silent until it wakes
 * them in execution order; in a running scene, EndBuild activates each finished build. Unload ends
 * every behaviour before it frees any object.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace vx {

namespace {
// Gives each scene its own serial, starting at 1, even when scenes are made on several threads.
std::atomic<uint64_t> scenesMade{0};
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)), serial_(++scenesMade) {
    objects_.reserve(256);
}

Scene::~Scene() {
    Unload();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent, bool rectTransform) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name), rectTransform));
    GameObject* go = objects_.back().get();
    RootsChanged();
    if (parent) go->transform->SetParent(parent, false);
    return go;
}

GameObject* Scene::Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    BeginBuild();
    GameObject* go = CreateObject(tmpl.name, parent, tmpl.rectTransform);
    if (tmpl.build) tmpl.build(*go);
    // Done before EndBuild, so an inactive template's behaviours are not woken at all.
    if (!tmpl.active) go->SetActive(false);
    EndBuild(go);
    return go;
}

void Scene::EndBuild(GameObject* root) {
    // The count drops first, whatever the other tests say. A nested build only takes it from 2 to
    // 1 and returns; the outermost one then activates the whole subtree.
    if (--building_ > 0 || !running_ || !root || !root->activeInHierarchy()) return;
    BehaviourScratch scratch;
    root->CollectBehaviours(scratch.list(), true);
    Behaviour::RunActivation(scratch.list());
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    // A plain name matches an object at any depth, the first in list order; a path with a slash
    // must begin at a root.
    if (slash == std::string_view::npos) {
        for (auto& o : objects_) {
            if (o->name == path) return o.get();
        }
        return nullptr;
    }
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform->parent() || o->name != first) continue;
        Transform* t = o->transform;
        std::string_view rest = path.substr(slash + 1);
        // For "A/B/C" the root A is matched above, then B and C are looked up in turn. If a step
        // fails, the next root of the same name is tried.
        while (t && !rest.empty()) {
            size_t s = rest.find('/');
            t = t->Find(rest.substr(0, s));
            rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
        }
        if (t) return t->gameObject;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (!o->transform->parent()) roots.push_back(o.get());
    }
    return roots;
}

const std::vector<GameObject*>& Scene::roots() const {
    // Rebuilt only when marked stale, so any change to the objects or their parents has to call
    // RootsChanged.
    if (rootsStale_) {
        roots_.clear();
        for (auto& o : objects_) {
            if (!o->transform->parent()) roots_.push_back(o.get());
        }
        rootsStale_ = false;
    }
    return roots_;
}

void Scene::StartRunning() {
    // Must come before collecting: activeInHierarchy is false while the scene is not running, and
    // the list would stay empty.
    running_ = true;
    StructureChanged();
    std::vector<Behaviour*> list;
    for (GameObject* root : RootObjects()) root->CollectBehaviours(list, true);
    // Once per scene, over every behaviour: a stable sort keeps the hierarchy order in each
    // execution order without the insertion sort's worst case.
    std::stable_sort(list.begin(), list.end(),
                     [](Behaviour* a, Behaviour* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    for (Behaviour* b : list) {
        // An Awake or OnEnable earlier in the list may have deactivated this object.
        if (!b->gameObject->activeInHierarchy()) continue;
        b->RunAwake();
        if (b->enabled() && b->gameObject->activeInHierarchy()) b->RunEnable();
    }
}

void Scene::Unload() {
    RootsChanged();
    if (objects_.empty()) {
        running_ = false;
        return;
    }
    std::vector<Behaviour*> list;
    for (GameObject* root : RootObjects()) root->CollectBehaviours(list, false);
    // All objects still exist and the scene still counts as running during these calls, so a
    // behaviour can reach others while it ends.
    for (Behaviour* b : list) b->RunDestroy();
    running_ = false;
    objects_.clear();
    // The cached roots would otherwise point at freed objects.
    RootsChanged();
}

std::unique_ptr<GameObject> Scene::Take(GameObject* go) {
    std::unique_ptr<GameObject> owned;
    auto it = std::find_if(objects_.begin(), objects_.end(), [go](auto& o) { return o.get() == go; });
    // An object that is not in this scene gives null. Only the object itself is handed over; its
    // children stay in this scene's list.
    if (it == objects_.end()) return owned;
    owned = std::move(*it);
    objects_.erase(it);
    RootsChanged();
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->SetScene(this);
    objects_.push_back(std::move(go));
    RootsChanged();
}

}  // namespace vx
