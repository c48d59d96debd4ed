/*
 * Loads small scenes into a session's engine, runs frames of chosen length and checks which
 * lifecycle hooks ran, in what order and in which frame. Probe behaviours write tagged entries to
 * one global log, which the fixture clears before each test and Take() empties at each check. Many
 * tests therefore load, run a frame, throw the log away and then look only at the effect of a
 * single action. Others check hierarchy state, the clock, scene switches and calls by name, where
 * the result is read directly from the engine's objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {
namespace {

std::vector<std::string> g_calls;

// The lifecycle is the engine's to drive: game code cannot call a hook's bookkeeping itself.
template <class B>
concept DrivesItsOwnLifecycle = requires(B& b) {
    // Each hook has its own requires expression, joined by ||, so a single callable one makes the
    // concept true. One expression listing all five would turn false as soon as any of them was
    // out of reach and would hide the rest.
    b.RunAwake();
}
|| requires(B& b) {
    b.RunEnable();
}
|| requires(B& b) {
    b.RunDisable();
}
|| requires(B& b) {
    b.RunStart();
}
|| requires(B& b) {
    b.RunDestroy();
};
// Access is judged from outside the class, so a private or protected member counts as not
// callable.
static_assert(!DrivesItsOwnLifecycle<Behaviour>);

// Logs each hook as its tag, a dot and the hook's name. A lower order runs earlier: -10 comes
// before 10, and 0 is the default.
class Probe : public Behaviour {
public:
    explicit Probe(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void Update() override { g_calls.push_back(tag_ + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag_ + ".LateUpdate"); }
    void FixedUpdate() override { g_calls.push_back(tag_ + ".FixedUpdate"); }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }

private:
    std::string tag_;
    int order_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // LoadScene runs the builder before it returns when no frame is running, so pointers a test
    // captures in the builder are set once Load is back.
    Scene* Load(std::function<void(Scene&)> build) {
        engine.scenes().Register("S", std::move(build));
        return engine.scenes().LoadScene("S");
    }
    // Returns the log and leaves it empty, so consecutive checks each see only the calls made
    // since the previous one.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
    Session session;
    // Refers into session and must stay declared after it, since members are initialised in
    // declaration order.
    Engine& engine = session.engine();
};

TEST_F(LifecycleTest, ActiveInHierarchyFollowsParents) {
    GameObject *parent = nullptr, *child = nullptr;
    Load([&](Scene& s) {
        parent = s.CreateObject("P");
        child = s.CreateObject("C", parent->transform);
    });
    EXPECT_TRUE(child->activeInHierarchy());
    parent->SetActive(false);
    // The child's own flag is untouched; only the state that takes its ancestors into account
    // changes.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, SceneStartRunsAwakeEnableInExecutionOrderThenStartBeforeUpdate) {
    Load([&](Scene& s) {
        // The late one is created first, so the expected sequence can only come from the execution
        // order.
        s.CreateObject("B")->AddComponent<Probe>("late", 10);
        s.CreateObject("A")->AddComponent<Probe>("early", -10);
        auto* off = s.CreateObject("Off");
        off->AddComponent<Probe>("off");
        // Switched off while the scene is still being built, before any hook runs, so this probe
        // must leave no entry at all.
        off->SetActive(false);
    });
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"}));
    // A frame of about 0.0167 s is shorter than a fixed step of 0.02 s, so no FixedUpdate appears
    // in the expected list.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "late.Update",
                                                "early.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
    GameObject* off = nullptr;
    Load([&](Scene& s) {
        off = s.CreateObject("Off");
        off->AddComponent<Probe>("p");
        off->SetActive(false);
    });
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(Take().empty());
    off->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    // Awake belongs to the first activation alone; switching off and on again gives just OnDisable
    // and OnEnable.
    off->SetActive(false);
    off->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
    engine.RunFrame(1.0 / 60);
    auto calls = Take();
    // Two frames add up to about 0.033 s, enough for a fixed step. Those entries are dropped
    // because this test is about Start and the per-frame hooks.
    std::erase(calls, "p.FixedUpdate");
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, InstantiatingActiveTemplateRunsAwakeAndEnableAtOnce) {
    Scene* s = Load([](Scene&) {});
    ObjectTemplate t{"T", [](GameObject& go) { go.AddComponent<Probe>("t"); }};
    // No frame runs between this call and the check, so Awake and OnEnable must have happened
    // inside Instantiate.
    GameObject* copy = s->Instantiate(t);
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    // Deactivated before its first frame, the copy has not had Start yet, and the frame below must
    // not give it one.
    copy->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.OnDisable"}));
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(Take().empty()) << "a dormant copy never starts";
}

TEST_F(LifecycleTest, RunTimeActivationAndInstantiationRunAwakeAndEnableInExecutionOrder) {
    GameObject* off = nullptr;
    Scene* s = Load([&](Scene& sc) {
        off = sc.CreateObject("Off");
        off->AddComponent<Probe>("late", 10);
        sc.CreateObject("Child", off->transform)->AddComponent<Probe>("early", -10);
        // With order 0 this one falls between the other two, although it sits on the parent and
        // was added last. The order spans the whole subtree, and each behaviour finishes both
        // Awake and OnEnable before the next one begins.
        off->AddComponent<Probe>("mid");
        off->SetActive(false);
    });
    Take();
    const std::vector<std::string> expected{"early.Awake",  "early.OnEnable", "mid.Awake",
                                            "mid.OnEnable", "late.Awake",     "late.OnEnable"};
    off->SetActive(true);
    EXPECT_EQ(Take(), expected) << "activated at run time";

    ObjectTemplate t;
    t.name = "T";
    t.build = [s](GameObject& go) {
        go.AddComponent<Probe>("late", 10);
        // The child is made while the copy is being built, so it has to be sorted together with
        // the copy's own behaviours.
        s->CreateObject("Child", go.transform)->AddComponent<Probe>("early", -10);
        go.AddComponent<Probe>("mid");
    };
    s->Instantiate(t);
    EXPECT_EQ(Take(), expected) << "instantiated at run time";
}

TEST_F(LifecycleTest, LoadSceneInsideAFrameSwitchesAtTheStartOfTheNextFrame) {
    struct Switcher : Behaviour {
        std::string seenAfterCall;
        void Update() override {
            // A non-empty string means the request has been made, so the load is asked for and
            // logged only once.
            if (!seenAfterCall.empty()) return;
            SceneManager::Current()->LoadScene("Second");
            // Still alive here: the running scene is not freed under its own behaviour.
            seenAfterCall = SceneManager::Current()->activeScene()->name();
            g_calls.push_back("switcher saw " + seenAfterCall);
        }
    };
    engine.scenes().Register("First", [](Scene& s) { s.CreateObject("S")->AddComponent<Switcher>(); });
    engine.scenes().Register("Second", [](Scene& s) { s.CreateObject("N")->AddComponent<Probe>("new"); });
    // Outside a frame the load takes effect at once, unlike the one requested from Update, which
    // has to wait for the next frame.
    engine.scenes().LoadScene("First");
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"switcher saw First"}));
    EXPECT_EQ(engine.scenes().activeScene()->name(), "First");
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Second");
    auto calls = Take();
    std::erase(calls, "new.FixedUpdate");
    EXPECT_EQ(calls, (std::vector<std::string>{"new.Awake", "new.OnEnable", "new.Start", "new.Update",
                                               "new.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedTransformLeavesItsParentAndChildren) {
    GameObject *parent = nullptr, *middle = nullptr, *leaf = nullptr;
    Scene* s = Load([&](Scene& sc) {
        parent = sc.CreateObject("P");
        middle = sc.CreateObject("M", parent->transform);
        leaf = sc.CreateObject("L", middle->transform);
    });
    // Take hands over ownership of the object, and resetting the returned pointer destroys it on
    // the spot, while its parent and child live on.
    s->Take(middle).reset();
    EXPECT_EQ(parent->transform->childCount(), 0u);
    EXPECT_EQ(leaf->transform->parent(), nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_EQ(leaf->transform->position(), Vector3{}) << "no walk through a freed parent";
}

// Hooks defined in different places of a class hierarchy: every one must be called.
struct UpdateOnly : Behaviour {
    void Update() override { g_calls.push_back("UpdateOnly.Update"); }
};
// Gets its Update from the base and adds a LateUpdate, so it accounts for the second
// UpdateOnly.Update entry and for the only late one.
struct LateFromBase : UpdateOnly {
    void LateUpdate() override { g_calls.push_back("LateFromBase.LateUpdate"); }
};
// The override is private here, so naming it through this type from outside would be an access
// error, yet the engine must still find and call it.
class PrivateFixed : public Behaviour {
    void FixedUpdate() override { g_calls.push_back("PrivateFixed.FixedUpdate"); }
};
// The second overload makes a plain &Overloaded::Update ambiguous, which would upset any detection
// that takes the hook's address without giving its type.
struct Overloaded : Behaviour {
    void Update() override { g_calls.push_back("Overloaded.Update"); }
    void Update(int) {}
};
// Defines nothing, so it must add no entry to the log.
struct NoHooks : Behaviour {};

TEST_F(LifecycleTest, EveryDefinedPerFrameHookIsCalledWhereverItIsDeclared) {
    Load([](Scene& s) {
        GameObject* go = s.CreateObject("A");
        go->AddComponent<UpdateOnly>();
        go->AddComponent<LateFromBase>();
        go->AddComponent<PrivateFixed>();
        go->AddComponent<Overloaded>();
        go->AddComponent<NoHooks>();
    });
    engine.RunFrame(0.021);  // one fixed step
    // Entries are grouped by phase: the fixed step, then the updates in the order the components
    // were added, then the late update.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"PrivateFixed.FixedUpdate", "UpdateOnly.Update", "UpdateOnly.Update",
                                        "Overloaded.Update", "LateFromBase.LateUpdate"}));
}

// Enables, disables or re-enables another behaviour (or itself) from its Update, once.
class Toggler : public Probe {
public:
    Toggler(std::string tag, int order) : Probe(std::move(tag), order) {}
    std::function<void()> onUpdate;
    void Idle(bool idle) { SetUpdateIdle(idle); }
    void Update() override {
        // Logs before acting, so the entry is there even when the action disables this very
        // behaviour.
        Probe::Update();
        // The action is moved out and the member emptied before the call, so it runs in one frame
        // only, and the local copy stays alive while it runs.
        if (auto f = std::exchange(onUpdate, {})) f();
    }
};

TEST_F(LifecycleTest, BehaviourEnabledOrDisabledDuringUpdateIsUpdatedOnlyIfStillAhead) {
    Toggler *first = nullptr, *second = nullptr, *third = nullptr;
    Load([&](Scene& s) {
        first = s.CreateObject("1")->AddComponent<Toggler>("first", 1);
        second = s.CreateObject("2")->AddComponent<Toggler>("second", 2);
        third = s.CreateObject("3")->AddComponent<Toggler>("third", 3);
    });
    // Gets Start over with and its entries discarded, so the cases begin with behaviours that are
    // already running.
    engine.RunFrame(1.0 / 60);
    Take();
    struct Case {
        const char* what;
        std::function<void()> setUp;  // before the frame
        Toggler** actor;
        std::function<void()> act;  // inside the actor's Update
        std::vector<std::string> updates;
    };
    const std::vector<Case> cases{
        {"a later one disabled is skipped",
         nullptr,
         &first,
         [&] { third->SetEnabled(false); },
         {"first.Update", "second.Update"}},
        {"a later one enabled is updated",
         [&] { third->SetEnabled(false); },
         &first,
         [&] { third->SetEnabled(true); },
         {"first.Update", "second.Update", "third.Update"}},
        {"an earlier one enabled waits for the next frame",
         [&] { first->SetEnabled(false); },
         &second,
         [&] { first->SetEnabled(true); },
         {"second.Update", "third.Update"}},
        {"itself off and on again is not updated twice",
         nullptr,
         &second,
         [&] {
             // Being enabled again in the middle of its own Update must not queue this behaviour a
             // second time in the same frame.
             second->SetEnabled(false);
             second->SetEnabled(true);
         },
         {"first.Update", "second.Update", "third.Update"}},
        {"a later one off and on again is updated once",
         nullptr,
         &first,
         [&] {
             // Its turn is still to come, so it keeps a single update despite leaving and
             // rejoining.
             third->SetEnabled(false);
             third->SetEnabled(true);
         },
         {"first.Update", "second.Update", "third.Update"}},
        {"a later object deactivated is skipped",
         nullptr,
         &first,
         [&] { third->gameObject->SetActive(false); },
         {"first.Update", "second.Update"}},
        // An idle one is skipped and a woken one updated just as if they had been disabled and
        // enabled, and idling outlasts a disable and enable.
        {"a later one made idle is skipped",
         nullptr,
         &first,
         [&] { third->Idle(true); },
         {"first.Update", "second.Update"}},
        {"a later one woken is updated",
         [&] { third->Idle(true); },
         &first,
         [&] { third->Idle(false); },
         {"first.Update", "second.Update", "third.Update"}},
        {"an earlier one woken waits for the next frame",
         [&] { first->Idle(true); },
         &second,
         [&] { first->Idle(false); },
         {"second.Update", "third.Update"}},
        {"an idle one disabled and enabled again stays idle",
         [&] { third->Idle(true); },
         &first,
         [&] {
             third->SetEnabled(false);
             third->SetEnabled(true);
         },
         {"first.Update", "second.Update"}},
    };
    for (const Case& c : cases) {
        // A case may leave any of the three inactive, disabled or idle, so all three states are
        // put back before the next one.
        for (Toggler* t : {first, second, third}) {
            t->gameObject->SetActive(true);
            t->SetEnabled(true);
            t->Idle(false);
        }
        if (c.setUp) c.setUp();
        (*c.actor)->onUpdate = c.act;
        engine.RunFrame(1.0 / 60);
        std::vector<std::string> updates;
        for (auto& call : Take()) {
            // The dot matters: "third.LateUpdate" ends with "Update" but not with ".Update", so
            // only the plain updates are kept.
            if (call.ends_with(".Update")) updates.push_back(call);
        }
        EXPECT_EQ(updates, c.updates) << c.what;
    }
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    Load([](Scene& s) { s.CreateObject("A")->AddComponent<Probe>("a"); });
    engine.RunFrame(1.0 / 60);
    Take();
    int fixed = 0;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(1.0 / 60);
        // The comparison counts as 0 or 1, so this adds up the fixed steps of the whole second.
        for (auto& c : Take()) fixed += c == "a.FixedUpdate";
    }
    // One second of 60 frames at 0.02 s a step gives 50 steps. The tolerance of one allows for the
    // time left over at either end.
    EXPECT_NEAR(fixed, 50, 1);
    // At scale 0 the frames still run but no game time builds up, so no fixed step may come due.
    Time::timeScale() = 0;
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 60);
    for (auto& c : Take()) EXPECT_NE(c, "a.FixedUpdate");
}

TEST_F(LifecycleTest, LongFrameIsCappedAndTimeScaleScalesGameTimeOnly) {
    Load([](Scene&) {});
    engine.RunFrame(2.0);  // a hitch of two seconds
    // Game time is held to a third of a second, while the real clock below takes the full two
    // seconds.
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-9);
    Time::timeScale() = 0.5f;
    engine.RunFrame(0.1);
    // 0.1 s is below the cap, so only the scale applies: 0.1 * 0.5 = 0.05.
    EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
    Time::timeScale() = 1;
}

TEST_F(LifecycleTest, ALongFrameIsCappedBeforeTheTimeScaleApplies) {
    Load([](Scene&) {});
    struct Case {
        float scale;
        double realSeconds;
        // The frame is capped first and scaled afterwards: 2 s becomes 1/3 s, which gives 1/6 at
        // scale 0.5 and 2/3 at scale 2. Scaling first would give 1/3 in both cases. The last case,
        // 0.2 s at 0.25, stays under the cap and gives 0.05.
        double gameSeconds;
    } cases[] = {{0.5f, 2.0, 1.0 / 6.0}, {2.0f, 2.0, 2.0 / 3.0}, {0.25f, 0.2, 0.05}};
    for (const Case& c : cases) {
        Time::timeScale() = c.scale;
        // The clock runs on from case to case, so the check looks at the difference.
        const double before = Time::time();
        engine.RunFrame(c.realSeconds);
        EXPECT_NEAR(Time::deltaTime(), c.gameSeconds, 1e-6) << c.scale << " " << c.realSeconds;
        EXPECT_NEAR(Time::time() - before, c.gameSeconds, 1e-6) << c.scale;
        EXPECT_NEAR(Time::unscaledDeltaTime(), c.realSeconds, 1e-6) << "real time is never capped";
    }
    Time::timeScale() = 1;
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSceneChange) {
    GameObject* keeper = nullptr;
    engine.scenes().Register("First", [&](Scene& s) {
        keeper = s.CreateObject("Keeper");
        keeper->AddComponent<Probe>("keep");
        s.CreateObject("Gone")->AddComponent<Probe>("gone");
    });
    engine.scenes().Register("Second", [](Scene& s) { s.CreateObject("New")->AddComponent<Probe>("new"); });
    engine.scenes().LoadScene("First");
    engine.scenes().DontDestroyOnLoad(keeper);
    engine.RunFrame(1.0 / 60);
    Take();
    engine.scenes().LoadScene("Second");
    // Only the object left behind is disabled, and before the new scene wakes. The kept probe logs
    // nothing, neither a disable nor a second Awake.
    EXPECT_EQ(Take(), (std::vector<std::string>{"gone.OnDisable", "new.Awake", "new.OnEnable"}));
    // Comparing pointers shows that the very same object survived, not a copy of it.
    EXPECT_EQ(engine.scenes().Find("Keeper"), keeper);
    EXPECT_EQ(engine.scenes().Find("Gone"), nullptr);
    EXPECT_TRUE(keeper->activeInHierarchy());
}

TEST_F(LifecycleTest, BackgroundLoadHoldsActivationAndReportsNinetyPercent) {
    engine.scenes().Register("Loading", [](Scene& s) { s.CreateObject("L"); });
    engine.scenes().Register("Game", [](Scene& s) { s.CreateObject("G")->AddComponent<Probe>("g"); });
    engine.scenes().LoadScene("Loading");
    auto op = engine.scenes().LoadSceneAsync("Game");
    // Set before any frame runs, so the load has no chance to switch scenes first.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) engine.RunFrame(1.0 / 60);
    // Progress stops at 0.9 and isDone stays false for as long as activation is held back, however
    // many frames pass.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Loading");
    EXPECT_TRUE(Take().empty()) << "nothing of a held-back scene runs";
    op->allowSceneActivation = true;
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Game");
    // The switch opens the frame, so the new scene starts and updates in that same frame.
    auto calls = Take();
    std::erase(calls, "g.FixedUpdate");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"g.Awake", "g.OnEnable", "g.Start", "g.Update", "g.LateUpdate"}));
}

TEST_F(LifecycleTest, SendMessageCallsRegisteredMethodsByName) {
    Probe* p = nullptr;
    Load([&](Scene& s) { p = s.CreateObject("A")->AddComponent<Probe>("a"); });
    int hits = 0;
    p->RegisterMethod("Attack", [&] { ++hits; });
    EXPECT_TRUE(p->gameObject->SendMessage("Attack"));
    // The result tells whether a method of that name was found; an unknown name is reported as
    // false and leaves hits at 1.
    EXPECT_FALSE(p->gameObject->SendMessage("Missing"));
    EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace vx
