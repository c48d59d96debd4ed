/*
 * Exercises coroutines started on a Behaviour by stepping the engine a fixed number of frames and
 * counting how far each routine got. The fixture loads a scene with one object and one host, and
 * the tests start small routines on that host which report through references to the test's own
 * variables. A started routine runs at once to its first wait, so counts begin at one before a
 * frame has run. Later checks cover resuming by phase, and stopping by handle, by behaviour or by
 * deactivation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {
namespace {

class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().Register("S", [this](Scene& s) {
            obj = s.CreateObject("Host");
            host = obj->AddComponent<Host>();
        });
        engine.scenes().LoadScene("S");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    // The engine reference is bound from session, so session has to stay declared before it. The
    // two pointers stay null until the scene callback fills them during SetUp.
    Session session;
    Engine& engine = session.engine();
    GameObject* obj = nullptr;
    Host* host = nullptr;
};

Routine WaitThenMark(float seconds, bool realTime, bool& done) {
    if (realTime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    done = true;
}

// While the scale is 0, 90 frames pass 1.5 s of real time but no game time. Then 59 frames give
// about 0.983 s, just short of the 1 s wait, and two more give about 1.017 s. Stepping over the
// boundary avoids depending on how 60 sums of 1/60 round.
TEST_F(RoutineTest, GameTimeWaitStandsStillAtTimeScaleZeroButRealTimeWaitDoesNot) {
    bool game = false, real = false;
    Time::timeScale() = 0;
    host->StartCoroutine(WaitThenMark(1.0f, false, game));
    host->StartCoroutine(WaitThenMark(1.0f, true, real));
    Frames(90);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    // The scale is static state, so it is put back both for the game wait to progress and for
    // whatever runs afterwards.
    Time::timeScale() = 1;
    Frames(59);
    EXPECT_FALSE(game);
    Frames(2);
    EXPECT_TRUE(game);
}

Routine Counter(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenOncePerFrame) {
    int ticks = 0;
    host->StartCoroutine(Counter(ticks));
    EXPECT_EQ(ticks, 1);
    Frames(3);
    EXPECT_EQ(ticks, 4);
}

/// Starts a routine from its own Update: the routine's first wait is for the next frame.
class StartsInUpdate : public Behaviour {
public:
    std::vector<long long> resumedAt;
    bool started = false;
    void Update() override {
        // Update runs again on the second frame; without this guard another Waiter would start and
        // add its own entry to resumedAt.
        if (started) return;
        started = true;
        StartCoroutine(Waiter());
    }
    Routine Waiter() {
        resumedAt.push_back(Time::frameCount());
        co_await NextFrame{};
        resumedAt.push_back(Time::frameCount());
    }
};

TEST_F(RoutineTest, ARoutineStartedInUpdateWaitsForTheNextFrame) {
    auto* starter = obj->AddComponent<StartsInUpdate>();
    Frames(1);
    ASSERT_EQ(starter->resumedAt.size(), 1u) << "it ran to its first wait, and not past it in the same frame";
    const long long startFrame = starter->resumedAt[0];
    Frames(1);
    ASSERT_EQ(starter->resumedAt.size(), 2u);
    EXPECT_EQ(starter->resumedAt[1], startFrame + 1);
}

TEST_F(RoutineTest, DeactivationKillsRoutinesForGood) {
    int ticks = 0;
    host->StartCoroutine(Counter(ticks));
    Frames(2);
    obj->SetActive(false);
    obj->SetActive(true);
    Frames(5);
    // One tick at the start plus two frames; reactivating the object adds none.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, StopAllCoroutinesEndsEveryRoutineOfThatBehaviour) {
    int a = 0, b = 0;
    host->StartCoroutine(Counter(a));
    host->StartCoroutine(Counter(b));
    host->StopAllCoroutines();
    Frames(3);
    EXPECT_EQ(a + b, 2);
}

TEST_F(RoutineTest, DisabledBehaviourLosesItsRoutinesWhenItsObjectGoesInactive) {
    int ticks = 0;
    host->StartCoroutine(Counter(ticks));
    host->SetEnabled(false);  // routines go on while only the behaviour is off
    Frames(2);
    EXPECT_EQ(ticks, 3);
    obj->SetActive(false);
    obj->SetActive(true);
    Frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

Routine Phases(std::vector<std::string>& log) {
    log.push_back("start");
    co_await WaitForEndOfFrame{};
    log.push_back("end-of-frame " + std::to_string(Time::frameCount()));
    co_await WaitForFixedUpdate{};
    log.push_back("fixed dt=" + std::to_string(Time::deltaTime()));
    co_await NextFrame{};
    log.push_back("next " + std::to_string(Time::frameCount()));
}

// The fixed phase shows its own step of 0.02 as deltaTime, not the frame's 1/60. Only the prefix
// of the last entry is checked, as its frame number depends on when a fixed step falls due.
TEST_F(RoutineTest, EveryWaitResumesInItsPhase) {
    std::vector<std::string> log;
    host->StartCoroutine(Phases(log));
    Frames(4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], "end-of-frame 1");
    EXPECT_EQ(log[2], "fixed dt=0.020000");
    EXPECT_EQ(log[3].rfind("next ", 0), 0u);
}

Routine Child(int& steps) {
    ++steps;
    co_await WaitForSeconds{0.1f};
    ++steps;
}

Routine Parent(int& steps, bool& after) {
    co_await Child(steps);
    after = true;
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    int steps = 0;
    bool after = false;
    host->StartCoroutine(Parent(steps, after));
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(after);
    // The child's 0.1 s is about six frames; eight leave room for rounding and for the parent to
    // resume.
    Frames(8);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(after);
}

Routine AwaitCounter(int& ticks) {
    co_await Counter(ticks);
}

TEST_F(RoutineTest, StoppingARoutineStopsTheChildItAwaits) {
    int ticks = 0;
    Coroutine parent = host->StartCoroutine(AwaitCounter(ticks));
    Frames(2);
    EXPECT_EQ(ticks, 3);
    host->StopCoroutine(parent);
    Frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

Routine AwaitGrandchild(int& ticks) {
    co_await AwaitCounter(ticks);
}

TEST_F(RoutineTest, StoppingARoutineStopsTheWholeChainOfAwaitedChildren) {
    int ticks = 0;
    Coroutine top = host->StartCoroutine(AwaitGrandchild(ticks));
    Frames(1);
    host->StopCoroutine(top);
    Frames(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, StoppingAWaiterLeavesARoutineStartedElsewhereRunning) {
    int ticks = 0;
    Coroutine counter = host->StartCoroutine(Counter(ticks));
    // The handle is a by-value parameter, not a capture, so it lives in the coroutine's own frame.
    auto waiter = [](Coroutine c) -> Routine { co_await WaitForRoutine{c}; };
    Coroutine w = host->StartCoroutine(waiter(counter));
    host->StopCoroutine(w);
    Frames(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(engine.scheduler().IsRunning(counter));
}

Routine SelfDeactivating(GameObject* obj, bool& after) {
    co_await NextFrame{};
    // The routine is still executing here, so its frame cannot be destroyed until it suspends
    // again.
    obj->SetActive(false);
    co_await NextFrame{};
    after = true;
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    bool after = false;
    host->StartCoroutine(SelfDeactivating(obj, after));
    Frames(4);
    EXPECT_FALSE(after);
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, InvokeCallsMethodByNameAfterGameTime) {
    int calls = 0;
    host->RegisterMethod("Ping", [&] { ++calls; });
    host->Invoke("Ping", 0.5f);
    // 29 frames are about 0.483 s, and 31 about 0.517 s, either side of the 0.5 s delay.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool flag = false, done = false;
    auto r = [](bool& f, bool& d) -> Routine {
        WaitUntil untilSet{[&f] { return f; }};
        co_await untilSet;
        d = true;
    };
    host->StartCoroutine(r(flag, done));
    Frames(3);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace vx
