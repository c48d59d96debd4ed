/*
 * Tests the pool that keeps ready-made game objects by name and hands them out again, together
 * with the singleton access it shares with other managers. The fixture registers a scene whose
 * builder adds a pool with two copies of "FighterLVL1" and two managers, then loads it; loading
 * runs the builder and fills the fixture's pointers. A Marker on each copy counts the calls it
 * receives, which shows when a copy was made and whether it heard the balance broadcast.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "game/core/DebugBalance.h"
#include "game/core/ObjectPooling.h"

namespace vx {
namespace {

struct Marker : Behaviour {
    int awakes = 0, enables = 0, broadcasts = 0;
    void Awake() override {
        ++awakes;
        // Subscribing in Awake means a copy hears only broadcasts sent after it was made; the
        // growth test depends on this.
        DebugBalance::onLoaded().Subscribe(this, [this](const BalanceTable&) { ++broadcasts; });
    }
    void OnEnable() override { ++enables; }
};

struct Manager : Singleton<Manager> {};

class ObjectPoolingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearRecent();
        engine.scenes().Register("S", [this](Scene& s) {
            auto* p = s.CreateObject("Pool")->AddComponent<ObjectPooling>();
            ObjectTemplate t{"Unit", [](GameObject& go) { go.AddComponent<Marker>(); }};
            // Two copies are made in advance, so a third active request is the first that makes
            // the entry grow.
            p->_objectToPool.push_back({"FighterLVL1", t, 2, {}});
            p->_objectToPool.push_back(
                {"FighterLVL1", t, 1, {}});  // a later entry of the same name is never used
            panel = s.CreateObject("Panel");
            first = s.CreateObject("First")->AddComponent<Manager>();
            second = s.CreateObject("Second")->AddComponent<Manager>();
            pool = p;
        });
        engine.scenes().LoadScene("S");
    }
    Session session;
    // A reference into session, which must therefore be declared before it.
    Engine& engine = session.engine();
    ObjectPooling* pool = nullptr;
    GameObject* panel = nullptr;
    Manager *first = nullptr, *second = nullptr;
};

// A copy goes through Awake while the pool is set up, then is switched off and placed under the
// pool, so its first use does not run Awake again.
TEST_F(ObjectPoolingTest, CopiesAreMadeDormantAfterAwakeAndEnable) {
    const ObjectToPool* entry = pool->Entry("FighterLVL1");
    ASSERT_EQ(entry->allObjects.size(), 2u);
    for (GameObject* go : entry->allObjects) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->GetComponent<Marker>()->awakes, 1);
        EXPECT_EQ(go->transform->parent(), pool->transform);
    }
}

// A request with false leaves the object inactive and so does not reserve it. A caller has to
// activate it before asking again, or it gets the same object twice.
TEST_F(ObjectPoolingTest, InactiveRequestsReturnTheSameDormantObject) {
    GameObject* a = pool->GetObject("FighterLVL1", false);
    GameObject* b = pool->GetObject("FighterLVL1", false);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, pool->Entry("FighterLVL1")->allObjects[0]);
}

TEST_F(ObjectPoolingTest, BusyEntryGrowsByOneAndGrownCopyMissesTheBroadcast) {
    // Sent while only the two prepared copies exist. The third object is created afterwards and
    // has to get its balance values in some other way.
    DebugBalance::onLoaded().Invoke(BalanceTable{});
    GameObject* a = pool->GetObject("FighterLVL1", true);
    GameObject* b = pool->GetObject("FighterLVL1", true);
    GameObject* c = pool->GetObject("FighterLVL1", true);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(pool->Entry("FighterLVL1")->allObjects.size(), 3u);
    EXPECT_EQ(a->GetComponent<Marker>()->broadcasts, 1);
    EXPECT_EQ(c->GetComponent<Marker>()->broadcasts, 0);
}

// Whether an object is free depends on its parents too: hiding a panel releases the pooled objects
// inside it, although each is still active by its own flag.
TEST_F(ObjectPoolingTest, ObjectUnderHiddenParentCountsAsFree) {
    GameObject* a = pool->GetObject("FighterLVL1", true);
    a->transform->SetParent(panel->transform);
    panel->SetActive(false);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool->GetObject("FighterLVL1", true), a);
}

TEST_F(ObjectPoolingTest, UnknownNameLogsAndGivesNothing) {
    EXPECT_EQ(pool->GetObject("Dragon", true), nullptr);
    ASSERT_FALSE(Log::Messages().empty());
    // The last message is compared, as loading the scene may have logged others before it.
    EXPECT_EQ(Log::Messages().back(), "No object: Dragon");
}

TEST_F(ObjectPoolingTest, FirstSingletonCreatedServesAndDestroyedOneCountsAsAbsent) {
    EXPECT_EQ(Manager::Instante, first);
    EXPECT_EQ(ObjectPooling::Instante, pool);
    engine.scenes().Register("T", [](Scene& s) { s.CreateObject("M")->AddComponent<Manager>(); });
    // Loading "T" destroys the objects of the first scene, so first, second and pool must not be
    // dereferenced from here on. "T" has no pool, which is why ObjectPooling::Instante ends up
    // null.
    engine.scenes().LoadScene("T");
    ASSERT_NE(Manager::Instante, nullptr);
    EXPECT_EQ(Manager::Instante->gameObject->name, "M");
    EXPECT_EQ(ObjectPooling::Instante, nullptr);
}

}  // namespace
}  // namespace vx
