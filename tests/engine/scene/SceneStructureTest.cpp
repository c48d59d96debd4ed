#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {
namespace {

struct Plain : Component {};
struct Quiet : Behaviour {};

// What the renderer gathers from a scene is used again for as long as the scene's structure
// count stays the same, and it walks the scene from its kept list of roots. So every single
// change of what the tree is made of must move the count, and leave the kept roots equal to the
// roots found by looking at every object.
TEST(SceneStructureTest, EveryChangeOfTheTreeMovesTheCountAndKeepsTheRootsRight) {
    Session session;
    Engine& engine = session.engine();
    GameObject *a = nullptr, *b = nullptr, *child = nullptr, *leaf = nullptr;
    Quiet* quiet = nullptr;
    engine.scenes().Register("S", [&](Scene& s) {
        a = s.CreateObject("A");
        b = s.CreateObject("B");
        child = s.CreateObject("Child", a->transform);
        leaf = s.CreateObject("Leaf", child->transform);
        s.CreateObject("Sibling", a->transform);
        quiet = b->AddComponent<Quiet>();
    });
    Scene* scene = engine.scenes().LoadScene("S");
    ASSERT_NE(scene, nullptr);
    Scene* kept = engine.scenes().persistentScene();
    std::unique_ptr<GameObject> taken;

    struct Change {
        const char* what;
        std::function<void()> make;
        bool keptToo = false;  // the surviving objects' scene changes as well
    };
    const std::vector<Change> changes = {
        {"an object made at the root", [&] { scene->CreateObject("New"); }},
        {"an object made under another", [&] { scene->CreateObject("Under", b->transform); }},
        {"a copy of a template",
         [&] {
             scene->Instantiate({"Copy", nullptr}, a->transform);
         }},
        {"moved under another parent", [&] { leaf->transform->SetParent(b->transform); }},
        {"moved to the root", [&] { child->transform->SetParent(nullptr); }},
        {"moved from the root", [&] { child->transform->SetParent(a->transform); }},
        {"moved last among its siblings", [&] { child->transform->SetParent(a->transform); }},
        {"hidden", [&] { child->SetActive(false); }},
        {"shown", [&] { child->SetActive(true); }},
        {"a component attached", [&] { leaf->AddComponent<Plain>(); }},
        {"a behaviour disabled", [&] { quiet->SetEnabled(false); }},
        {"a behaviour enabled", [&] { quiet->SetEnabled(true); }},
        {"kept over scene loads", [&] { engine.scenes().DontDestroyOnLoad(b); }, true},
        {"a parent taken out", [&] { taken = scene->Take(a); }},
        {"the taken parent freed: its children are roots", [&] { taken.reset(); }},
        {"the scene unloaded", [&] { scene->Unload(); }},
    };
    auto expectRootsRight = [](const Scene& s, const char* what) {
        EXPECT_EQ(s.roots(), s.RootObjects()) << what << ", in " << s.name();
    };
    for (const Change& change : changes) {
        expectRootsRight(*scene, "before");
        const uint64_t before = scene->structure(), keptBefore = kept->structure();
        change.make();
        EXPECT_NE(scene->structure(), before) << change.what;
        if (change.keptToo) {
            EXPECT_NE(kept->structure(), keptBefore) << change.what;
        }
        expectRootsRight(*scene, change.what);
        expectRootsRight(*kept, change.what);
    }

    // The same scene loaded again is another scene, whatever its count; and what is not the
    // tree's structure leaves the count alone (a frame that only moves things gathers nothing
    // again).
    const uint64_t first = scene->serial();
    Scene* again = engine.scenes().LoadScene("S");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->serial(), first);
    const uint64_t settled = again->structure();
    a->transform->SetLocalPosition({1, 2, 3});
    child->SetActive(true);  // already shown
    quiet->SetEnabled(true);
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(again->structure(), settled);
}

}  // namespace
}  // namespace vx
