#pragma once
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
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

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
};

}  // namespace vx
