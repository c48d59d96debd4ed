#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Broadcast.h"
#include "engine/scene/Scene.h"

namespace vx {

/// A background scene load. Once built it reports progress 0.9 and waits for
/// allowSceneActivation; activation happens at the start of the next frame, then isDone is true.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

/// The scenes by name, the active one, and the root that survives scene changes.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    /// Makes the scene `name` loadable: `builder` creates its objects on each load (a second
    /// registration of the name replaces the first).
    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }

    /// Replaces the active scene at once and returns it. Called while a frame runs (from a
    /// behaviour, a routine or a scene's start-up), the switch waits for the start of the next
    /// frame instead, so the caller's scene is not freed under it, and null is returned.
    Scene* LoadScene(const std::string& name);
    /// Builds the scene over the next frame; it replaces the active one once allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    Scene* activeScene() const { return active_.get(); }
    Scene* persistentScene() const { return persistent_.get(); }
    /// Moves a root object (with its children) to the root that survives scene changes.
    void DontDestroyOnLoad(GameObject* go);
    /// Finds an object in the active scene, then among the survivors.
    GameObject* Find(std::string_view nameOrPath) const;

    /// Told after a scene has become the active one and its objects have been created and
    /// enabled (after LoadScene and after an activated background load).
    Broadcast<Scene&> sceneLoaded;

    /// Drives a pending background load; called by the engine at the start of each frame.
    void ProcessLoads();
    /// A load or a scene switch waits for the next frame.
    bool LoadPending() const { return loading_ != nullptr || loadOp_ != nullptr || !deferredLoad_.empty(); }
    /// Drops pending loads and unloads the active scene and the surviving objects (shutdown).
    void UnloadAll();

    static SceneManager* Current();

private:
    Scene* LoadNow(const std::string& name);
    void Activate(std::unique_ptr<Scene> scene);

    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> loading_;
    std::string loadingName_;
    std::shared_ptr<AsyncOperation> loadOp_;
    std::string deferredLoad_;  // a LoadScene asked for while a frame or a switch ran
    bool activating_ = false;
};

}  // namespace vx
