// While something covers the game's screen (a full-screen ad), the game stands still: no game
// time, no fixed steps, no game-time waits or delayed calls, whatever the time scale says, and
// the time scale itself is left alone. Real time goes on. Covering is a session's own business.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {
namespace {

// At this length 30 frames make half a second, the length of the waits below, and 60 make one
// second.
constexpr double FRAME = 1.0 / 60;

class Ticker : public Behaviour {
public:
    int fixedSteps = 0;
    int updates = 0;
    // Starts at a value no frame delta has, so a 0 read later must have been written by Update.
    float lastDelta = -1;
    bool invoked = false;
    void Awake() override {
        // Invoke finds the method by this name, so it has to be registered before the delayed call
        // is made.
        RegisterMethod("Mark", [this] { invoked = true; });
    }
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        ++updates;
        lastDelta = Time::deltaTime();
    }
};

// The coroutine holds done by reference across its suspension, so the caller's flag must stay
// alive until the wait has ended.
Routine MarkAfter(float seconds, bool realTime, bool& done) {
    if (realTime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    done = true;
}

Ticker* BuildTicker(Engine& engine) {
    Ticker* ticker = nullptr;
    engine.scenes().Register("S",
                             [&ticker](Scene& s) { ticker = s.CreateObject("T")->AddComponent<Ticker>(); });
    // The builder has run by the time this returns, which is why ticker can be returned right
    // after it.
    engine.scenes().LoadScene("S");
    return ticker;
}

TEST(CoveredScreenTest, GameTimeStandsStillBehindACoverWhileRealTimeGoesOn) {
    // The second pass shows that a cover stops time at a raised scale too. Each pass gets its own
    // session, so no cover, scale or clock carries over.
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Session session;
        Engine& engine = session.engine();
        Ticker* ticker = BuildTicker(engine);
        Time::timeScale() = scale;
        engine.RunFrame(FRAME);
        bool gameWait = false, realWait = false;
        ticker->StartCoroutine(MarkAfter(0.5f, false, gameWait));
        ticker->StartCoroutine(MarkAfter(0.5f, true, realWait));
        ticker->Invoke("Mark", 0.5f);

        Application::SetCovered(true);
        // The baselines are read after covering and before the next frame, so any game time that
        // passes behind the cover shows as a difference.
        const double gameTime = Time::time(), realTime = Time::realtimeSinceStartup();
        const int fixedSteps = ticker->fixedSteps, updates = ticker->updates;
        // One second of real time is twice what each wait asks for, so a wait that is still
        // pending is held by the cover and not by a lack of frames.
        for (int i = 0; i < 60; ++i) engine.RunFrame(FRAME);
        EXPECT_EQ(Time::time(), gameTime) << "no game time";
        EXPECT_EQ(ticker->fixedSteps, fixedSteps) << "no fixed steps";
        EXPECT_EQ(ticker->lastDelta, 0.0f);
        EXPECT_EQ(ticker->updates, updates + 60) << "frames still run";
        EXPECT_FALSE(gameWait) << "a game-time wait waits";
        EXPECT_FALSE(ticker->invoked) << "a delayed call waits";
        EXPECT_TRUE(realWait) << "a real-time wait does not";
        EXPECT_NEAR(Time::realtimeSinceStartup() - realTime, 1.0, 1e-9);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), static_cast<float>(FRAME));
        EXPECT_EQ(Time::timeScale(), scale) << "the time scale is left alone";

        Application::SetCovered(false);
        engine.RunFrame(FRAME);
        EXPECT_NEAR(Time::time() - gameTime, FRAME * scale, 1e-6) << "uncovered, the game goes on";
        EXPECT_FLOAT_EQ(ticker->lastDelta, static_cast<float>(FRAME) * scale);
        // At scale 1 the half second needs about 30 frames, one of which has just run; at scale 2
        // about half as many. The loop stops as soon as the wait ends.
        for (int i = 0; i < 30 && !gameWait; ++i) engine.RunFrame(FRAME);
        EXPECT_TRUE(gameWait);
        EXPECT_TRUE(ticker->invoked);
    }
}

TEST(CoveredScreenTest, ACoverOverOneSessionLeavesAnotherRunning) {
    Session covered;
    Ticker* stopped = BuildTicker(covered.engine());
    Session running;
    Ticker* going = BuildTicker(running.engine());
    {
        // SetCovered acts on the current session, so the scope makes the first one current for
        // this call and gives the place back to the second at its end.
        Session::Scope use(covered);
        Application::SetCovered(true);
    }
    for (int i = 0; i < 30; ++i) {
        covered.RunFrame(FRAME);
        running.RunFrame(FRAME);
    }
    EXPECT_FALSE(Application::covered()) << "the running session is current and not covered";
    EXPECT_GT(going->fixedSteps, 0);
    EXPECT_NEAR(Time::time(), 30 * FRAME, 1e-6);
    // From here the static Time and Application calls answer for the covered session, whose clock
    // must still read 0 after its 30 frames.
    Session::Scope use(covered);
    EXPECT_TRUE(Application::covered());
    EXPECT_EQ(stopped->fixedSteps, 0);
    EXPECT_EQ(Time::time(), 0.0);
}

}  // namespace
}  // namespace vx
