/*
 * Keeps reusable scene objects: Awake fills every entry with inactive copies, GetObject hands out
 * a free one or clones another, and GiveBack parks it again. No busy list exists; an object's
 * activeInHierarchy state alone decides whether it is free.
 */
#include "game/core/ObjectPooling.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace vx {

void ObjectPooling::Awake() {
    Singleton<ObjectPooling>::Awake();
    // Set before the loop, since CreateCopy parents each copy under it.
    objectParent = transform;
    for (auto& entry : _objectToPool) {
        entry.allObjects.reserve(static_cast<size_t>(entry.count) + 8);
        for (int i = 0; i < entry.count; ++i) CreateCopy(entry)->SetActive(false);
    }
}

GameObject* ObjectPooling::CreateCopy(ObjectToPool& entry) {
    GameObject* copy = gameObject->scene()->Instantiate(entry.templateObject, objectParent);
    entry.allObjects.push_back(copy);
    return copy;
}

void ObjectPooling::GiveBack(GameObject* go) {
    if (!go) return;
    ObjectPooling* pool = Instante;
    go->transform->SetParent(pool ? pool->objectParent : nullptr, false);
    go->SetActive(false);
}

GameObject* ObjectPooling::GetObject(std::string_view name, bool active) {
    for (auto& entry : _objectToPool) {
        if (entry.name != name) continue;
        for (GameObject* go : entry.allObjects) {
            if (!go->activeInHierarchy()) {
                // An object handed out with `active` false still counts as free, so the next
                // request for that name can return the same one until the caller activates it.
                go->SetActive(active);
                return go;
            }
        }
        GameObject* copy = CreateCopy(entry);
        copy->SetActive(active);
        return copy;
    }
    Log::Info("No object: " + std::string(name));
    return nullptr;
}

const ObjectToPool* ObjectPooling::Entry(std::string_view name) const {
    for (auto& entry : _objectToPool) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace vx
