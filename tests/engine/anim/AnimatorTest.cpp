/*
 * Drives an animator frame by frame and checks which state it is in, how far its clip has played
 * and which clip events reach the object. The fixture loads a scene with one unit that carries
 * both the animator and an event recorder. Tests set triggers, bools, speed or a new controller,
 * step the engine with Run or RunFrame, then read the state name, the normalized time and the
 * recorded calls. Triggers are consumed while a frame runs, so a test must step before it looks
 * for the new state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {
namespace {

constexpr double FRAME = 1.0 / 60;

/// Records the clip events that reach its object, the way a unit's component would receive them.
class EventLog : public Behaviour {
public:
    // Clip events find their handler by method name, so a name has to be registered here for its
    // event to be recorded. The lambdas keep the bare pointer, which is fine because string
    // literals live as long as the program.
    EventLog() {
        for (const char* name : {"AttackVFX", "Attack", "DisableEntity", "Begin", "End"}) {
            RegisterMethod(name, [this, name] { calls.push_back(name); });
        }
    }
    std::vector<std::string> calls;
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // The builder fills in the three pointers when the scene loads, so the animator can be
        // given its controller only after LoadScene.
        engine.scenes().Register("S", [this](Scene& s) {
            unit = s.CreateObject("Unit");
            log = unit->AddComponent<EventLog>();
            animator = unit->AddComponent<Animator>();
        });
        engine.scenes().LoadScene("S");
        UnitClips clips;
        // With a one-second attack, normalized time equals seconds played, and the blow falls at
        // 0.5 of each loop.
        clips.attackLength = 1;
        clips.attackBlowTime = 0.5f;
        clips.mergeHideLength = 0.5f;
        animator->controller = MakeUnitController(clips);
    }
    void TearDown() override { Log::SetConsole(true); }
    // Rounds to the nearest whole number of frames, since a quotient just under a whole number
    // would otherwise lose one: 0.5 s at 1/60 gives 30 frames.
    void Run(double seconds, double frame = FRAME) {
        for (int i = 0, n = static_cast<int>(seconds / frame + 0.5); i < n; ++i) engine.RunFrame(frame);
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(log->calls.begin(), log->calls.end(), name));
    }

    // Must stay declared before the engine reference, which is initialised from it.
    Session session;

    Engine& engine = session.engine();
    GameObject* unit = nullptr;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersSwitchStatesAndAreConsumed) {
    struct Case {
        const char* trigger;
        const char* state;
    };
    // Each row starts from the state the row before it left, so the order matters: the second Move
    // also proves that Die can be left.
    const Case cases[] = {{"Move", "Move"}, {"MergeIdle", "MergeIdle"}, {"Idle", "Idle"},
                          {"Die", "Die"},   {"Move", "Move"},           {"MergeHide", "MergeHide"}};
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    for (const Case& c : cases) {
        animator->SetTrigger(c.trigger);
        EXPECT_TRUE(animator->IsTriggerSet(c.trigger));
        engine.RunFrame(FRAME);
        EXPECT_EQ(animator->CurrentStateName(), c.state) << "after trigger " << c.trigger;
        EXPECT_FALSE(animator->IsTriggerSet(c.trigger)) << c.trigger << " should be consumed";
    }
}

TEST_F(AnimatorTest, RepeatedTriggerRestartsItsStateInsteadOfLingering) {
    animator->SetTrigger("Move");
    Run(0.5);
    animator->SetTrigger("Move");
    engine.RunFrame(FRAME);
    EXPECT_FALSE(animator->IsTriggerSet("Move"));
    // The restarted clip has advanced by just the one frame; without a restart it would stand near
    // 31/60, about 0.52.
    EXPECT_NEAR(animator->NormalizedTime(), 1.0 / 60, 1e-4);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTransition) {
    animator->SetTrigger("Die");
    animator->ResetTrigger("Die");
    Run(0.2);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Die"));
}

TEST_F(AnimatorTest, AttackLoopsWhileBoolIsTrueAndFiresBlowEventsOncePerLoop) {
    animator->SetBool("Attack", true);
    engine.RunFrame(FRAME);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    // The frame already run counts towards the total, so 1 + 194 frames make 3.25 s, well clear of
    // the next blow at 3.5.
    Run(3.25 - FRAME);  // blows at 0.5, 1.5 and 2.5 s into the state
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_EQ(log->calls, (std::vector<std::string>{"AttackVFX", "Attack", "AttackVFX", "Attack", "AttackVFX",
                                                    "Attack"}));
    EXPECT_NEAR(animator->NormalizedTime(), 3.25, 1e-3);

    animator->SetBool("Attack", false);
    engine.RunFrame(FRAME);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Run(2);
    EXPECT_EQ(Count("Attack"), 3) << "no blows once the attack ended";
}

TEST_F(AnimatorTest, EventsOnClipBoundariesFireOncePerPass) {
    // Frames of exactly a quarter second land precisely on the events at 0 and at the clip's end.
    auto ctrl = std::make_shared<AnimatorController>();
    // The events are listed out of time order on purpose of the check: Begin must still come
    // first. Eight quarter-second frames end exactly at 2 s, where the second End fires but the
    // Begin of a third pass does not yet.
    AnimationClip loop{"Loop", 1, true, {{1, "End"}, {0, "Begin"}}};
    ctrl->AddState("Loop", loop);
    animator->controller = ctrl;
    Run(2, 0.25);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Begin", "End", "Begin", "End"}));

    log->calls.clear();
    animator->SetTrigger("MergeHide");
    animator->controller = MakeUnitController({});
    engine.RunFrame(0.25);  // binding the new controller starts it in Idle; the trigger is still set
    engine.RunFrame(0.25);
    EXPECT_EQ(animator->CurrentStateName(), "MergeHide");
    Run(2, 0.25);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"DisableEntity"})) << "a clip played once ends once";
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1);
}

// A fallen unit's animator has nothing to do once its clip is over, and stops being updated;
// whatever can change it has it play on again at once.
TEST_F(AnimatorTest, AFinishedClipPlaysOnAsSoonAsSomethingChangesIt) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* state;
    };
    const std::vector<Case> cases{
        {"a trigger", [&] { animator->SetTrigger("Move"); }, "Move"},
        {"a state played", [&] { animator->Play("MergeIdle"); }, "MergeIdle"},
        {"started over", [&] { animator->Rebind(); }, "Idle"},
        {"another controller", [&] { animator->controller = MakeUnitController({}); }, "Idle"},
        {"back from the pool",
         [&] {
             unit->SetActive(false);
             unit->SetActive(true);
         },
         "Idle"},
    };
    for (const Case& c : cases) {
        // Die can be entered from whatever state the previous case left, and two seconds are
        // enough to finish its clip.
        animator->SetTrigger("Die");
        Run(2);
        ASSERT_EQ(animator->CurrentStateName(), "Die") << c.what;
        ASSERT_FLOAT_EQ(animator->NormalizedTime(), 1) << c.what;
        c.change();
        Run(0.25);
        EXPECT_EQ(animator->CurrentStateName(), c.state) << c.what;
        // The state name alone would not show that the clip is moving again; the time must also
        // have left 0.
        EXPECT_GT(animator->NormalizedTime(), 0.1f) << c.what;
    }
}

TEST_F(AnimatorTest, SpeedScalesPlayback) {
    for (float speed : {0.5f, 1.0f, 2.0f, 0.0f}) {
        // Playing the state again starts it from 0; otherwise the times of successive speeds would
        // add up.
        animator->Play("Idle");
        animator->speed = speed;
        Run(1);
        EXPECT_NEAR(animator->NormalizedTime(), speed, 1e-3) << "speed " << speed;
    }
    animator->speed = 2;
    animator->SetBool("Attack", true);
    Run(1);
    // At double speed the blows come 0.25 s and 0.75 s into the second.
    EXPECT_EQ(Count("Attack"), 2) << "two half-second loops in one second";
}

TEST_F(AnimatorTest, FrozenByTimeScaleZeroAndByDisabling) {
    animator->SetBool("Attack", true);
    // Stops short of the blow at 0.5, so the log must stay empty through both freezes.
    Run(0.25);
    const float before = animator->NormalizedTime();

    Time::timeScale() = 0;
    Run(2);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), before);
    // Restored before the disabling half, which would otherwise stand still because of the time
    // scale and prove nothing.
    Time::timeScale() = 1;

    animator->SetEnabled(false);
    Run(2);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), before);
    EXPECT_TRUE(log->calls.empty());

    animator->SetEnabled(true);
    Run(0.5);
    EXPECT_EQ(animator->CurrentStateName(), "Attack") << "re-enabling resumes where it stopped";
    // Playback goes on from 0.25 to 0.75 and so passes one blow.
    EXPECT_EQ(Count("Attack"), 1);
}

TEST_F(AnimatorTest, HandlerDeactivatingTheObjectStopsPlaybackAndReactivationStartsOver) {
    // Registering the name again replaces the recorder's handler, so the effect is logged once.
    // Attack is due at the same moment, right after it, and must not follow once the unit is
    // inactive.
    log->RegisterMethod("AttackVFX", [this] {
        log->calls.push_back("AttackVFX");
        unit->SetActive(false);
    });
    animator->SetBool("Attack", true);
    Run(0.6);
    EXPECT_FALSE(unit->activeInHierarchy());
    EXPECT_EQ(log->calls, (std::vector<std::string>{"AttackVFX"})) << "the blow after the effect is skipped";

    unit->SetActive(true);
    // Read without running a frame: activation itself has to reset the state, the bool and the
    // time.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Attack")) << "a pooled copy comes back with fresh parameters";
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
}

TEST_F(AnimatorTest, TransitionsNamingUnknownStatesAreRejected) {
    AnimatorController ctrl;
    ctrl.AddState("A", {});
    EXPECT_FALSE(ctrl.AddTriggerTransition("Nowhere", "A", "Go"));
    EXPECT_FALSE(ctrl.AddBoolTransition("A", "Nowhere", "Flag", true));
    EXPECT_FALSE(ctrl.AddExitTransition(AnimatorController::ANY_STATE_NAME, "A"));
    EXPECT_FALSE(ctrl.SetDefaultState("Nowhere"));
    // A rejected call must leave the controller unchanged, with A, the first state added, still
    // the default at index 0.
    EXPECT_TRUE(ctrl.transitions().empty());
    EXPECT_EQ(ctrl.defaultState(), 0);
}

TEST_F(AnimatorTest, ExitTransitionLeavesAFinishedClip) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Intro", {"Intro", 0.5f, false, {}});
    ctrl->AddState("Rest", {"Rest", 1, true, {}});
    ctrl->AddExitTransition("Intro", "Rest");
    animator->controller = ctrl;
    // No parameter is involved: 0.4 s is still inside the half-second clip, and 0.6 s is past its
    // end.
    Run(0.4);
    EXPECT_EQ(animator->CurrentStateName(), "Intro");
    Run(0.2);
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
}

}  // namespace
}  // namespace vx
