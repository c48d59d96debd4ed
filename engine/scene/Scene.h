#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace vx {

class Scene;

/// A factory for an object with its components, children and field values. The pool and the
/// scene builders call it to make copies. `build` receives the fresh root object (already named
/// and parented) and adds what the template holds.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject&)> build;
    bool rectTransform = false;
    bool active = true;
};

/// Owns its objects. A scene is built first (no lifecycle runs) and then started: from then on
/// objects that become active get Awake/OnEnable, and Start before their first Update.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool running() const { return running_; }

    /// A new active object under `parent` (null: at the root) with identity local placement.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool rectTransform = false);
    /// Builds a copy of the template under `parent`. In a running scene an active copy gets
    /// Awake and OnEnable before this returns.
    GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);

    /// First object with this name (active or not), or null. A path "A/B/C" walks children.
    GameObject* Find(std::string_view nameOrPath) const;
    /// The objects without a parent, in the scene's order.
    std::vector<GameObject*> RootObjects() const;
    /// The same list, kept from one call to the next until an object is made, taken, adopted or
    /// re-parented to or from the root (a frame that only looks at the tree walks no more of it).
    const std::vector<GameObject*>& roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    /// A count that moves whenever what the scene's tree is made of may have changed: an object
    /// made, taken or adopted, re-parented or moved among its siblings, shown or hidden, a
    /// component attached, a behaviour enabled or disabled, the scene started or unloaded. The
    /// same count means the same tree, so that what was gathered from it can be used again.
    /// Placement, colours and other fields of the components are not counted.
    uint64_t structure() const { return structure_; }
    /// This scene among every scene made in the process: a later one never has the same, even
    /// at the same address.
    uint64_t serial() const { return serial_; }
    // Called by the scene's objects, transforms and behaviours when they change (see structure).
    void StructureChanged() { ++structure_; }
    void RootsChanged() {
        ++structure_;
        rootsStale_ = true;
    }

    /// Runs Awake/OnEnable on everything active, in execution order. Called by the scene manager.
    void StartRunning();
    /// OnDisable/OnDestroy for everything and drops the objects.
    void Unload();

    bool building() const { return building_ > 0; }
    /// Objects created inside a build scope get their lifecycle when the outermost scope ends.
    void BeginBuild() { ++building_; }
    /// Ends a build scope; the outermost one activates what was built under `root` (when the
    /// scene runs and `root` is active).
    void EndBuild(GameObject* root);

    // Used by DontDestroyOnLoad.
    std::unique_ptr<GameObject> Take(GameObject* go);
    void Adopt(std::unique_ptr<GameObject> go);

private:
    std::string name_;
    bool running_ = false;
    int building_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t serial_;
    uint64_t structure_ = 0;
    // roots() as last found, and whether it must be found again.
    mutable std::vector<GameObject*> roots_;
    mutable bool rootsStale_ = true;
};

}  // namespace vx
