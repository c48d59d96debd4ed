#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ObjectToPool.h"
#include "game/core/Singleton.h"

namespace vx {

/// Pre-creates the scene's recurring objects and hands them out by name. An object is free
/// when it is not active in the scene; giving one back means deactivating it.
class ObjectPooling : public Singleton<ObjectPooling> {
public:
    std::vector<ObjectToPool> _objectToPool;
    Transform* objectParent = nullptr;

    int ExecutionOrder() const override { return -200; }
    void Awake() override;

    /// A free object of the entry called `name`, set to `active`; grows the entry by one when
    /// all are busy. Null (and a log line) when no entry has that name.
    GameObject* GetObject(std::string_view name, bool active);
    /// Gives `go` back: under the pool's object (the scene's root when there is no pool), and
    /// inactive, so that it is free again.
    static void GiveBack(GameObject* go);
    /// The entry of that name, or null (tests and state dumps).
    const ObjectToPool* Entry(std::string_view name) const;

private:
    GameObject* CreateCopy(ObjectToPool& entry);
};

}  // namespace vx
