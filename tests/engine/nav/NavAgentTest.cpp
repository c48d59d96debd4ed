#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {
namespace {

constexpr double FRAME = 1.0 / 60;

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().Register("S", [](Scene&) {});
        scene = engine.scenes().LoadScene("S");
    }
    NavAgent* Spawn(Vector3 at) {
        GameObject* go = scene->CreateObject("Agent");
        go->transform->SetPosition(at);
        return go->AddComponent<NavAgent>();
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5); i < n; ++i) engine.RunFrame(FRAME);
    }

    Session session;

    Engine& engine = session.engine();
    Scene* scene = nullptr;
};

TEST_F(NavAgentTest, ReachesDestinationAndHaltsAtStoppingDistance) {
    struct Case {
        Vector3 start, target;
        float stoppingDistance;
    };
    const Case cases[] = {
        {{0, 1.5f, 0}, {10, 0, 0}, 0},  // the target's height is ignored
        {{3, 0, 4}, {3, 0, -8}, 2},
        {{-2, 0, -2}, {-1, 0, -2.5f}, 0},  // too close to reach full speed
    };
    for (const Case& c : cases) {
        NavAgent* agent = Spawn(c.start);
        agent->stoppingDistance = c.stoppingDistance;
        agent->SetDestination(c.target);
        float fastest = 0;
        for (int i = 0; i < 360; ++i) {
            engine.RunFrame(FRAME);
            fastest = std::max(fastest, agent->velocity().Magnitude());
        }
        const Vector3 p = agent->transform->position();
        EXPECT_NEAR(agent->remainingDistance(), c.stoppingDistance, 0.01f) << "from x " << c.start.x;
        EXPECT_LT(agent->velocity().Magnitude(), 0.01f);
        EXPECT_LE(fastest, agent->speed + 1e-3f);
        EXPECT_FLOAT_EQ(p.y, c.start.y);
        Vector3 heading = Vector3{c.target.x - c.start.x, 0, c.target.z - c.start.z}.Normalized();
        EXPECT_GT(Vector3::Dot(agent->transform->forward(), heading), 0.99f) << "faces the way it walked";
        agent->gameObject->SetActive(false);  // out of the way of the next case
    }
}

TEST_F(NavAgentTest, LongWalkReachesTopSpeedAndTakesAboutTheIdealTime) {
    NavAgent* agent = Spawn({0, 0, 0});
    agent->SetDestination({0, 0, 30});
    // 0.75 s (2.25 units) up to 6/s, as long braking, and 4.25 s cruising the 25.5 units between.
    Run(2.5);
    EXPECT_NEAR(agent->velocity().Magnitude(), 6, 1e-3);
    Run(2.9);
    EXPECT_GT(agent->remainingDistance(), 0.1f) << "not there before the braking is done";
    Run(0.6);
    EXPECT_NEAR(agent->remainingDistance(), 0, 0.01f);
}

TEST_F(NavAgentTest, DisabledOrStoppedAgentStandsStill) {
    NavAgent* agent = Spawn({0, 0, 0});
    agent->SetDestination({10, 0, 0});
    Run(0.5);
    agent->SetEnabled(false);
    const Vector3 held = agent->transform->position();
    EXPECT_EQ(agent->velocity(), Vector3::Zero());
    Run(1);
    EXPECT_EQ(agent->transform->position(), held);

    agent->SetEnabled(true);
    engine.RunFrame(FRAME);
    EXPECT_LT(Vector3::Distance(agent->transform->position(), held), 0.01f) << "resumes from where it was";

    agent->isStopped = true;
    Run(1.5);
    const Vector3 braked = agent->transform->position();
    EXPECT_LT(agent->velocity().Magnitude(), 1e-4f);
    Run(0.5);
    EXPECT_EQ(agent->transform->position(), braked);
    EXPECT_GT(agent->remainingDistance(), 1) << "stopping keeps the destination";

    agent->isStopped = false;
    Run(4);
    EXPECT_NEAR(agent->remainingDistance(), 0, 0.01f);
}

// Disables an agent in the fixed step `atStep`, before or after the agents' own FixedUpdate
// (made before them or after them).
struct AgentSwitch : Behaviour {
    NavAgent* agent = nullptr;
    long long atStep = -1;
    void FixedUpdate() override {
        if (agent && Time::fixedStepCount() == atStep) agent->SetEnabled(false);
    }
};

TEST_F(NavAgentTest, TheCrowdMovesOnceEveryStepWhileTheAgentThatMovesItComesAndGoes) {
    // Switches made before, among and after the agents: their FixedUpdate comes before the
    // agents', after the first one's, after all of theirs.
    auto* early = scene->CreateObject("Early")->AddComponent<AgentSwitch>();
    std::vector<NavAgent*> agents;
    AgentSwitch* middle = nullptr;
    for (int i = 0; i < 3; ++i) {
        NavAgent* a = Spawn({static_cast<float>(i) * 5, 0, 0});
        a->acceleration = 0;  // 5 units a second at once: 0.1 a step
        a->speed = 5;
        a->SetDestination({static_cast<float>(i) * 5, 0, 1000});
        agents.push_back(a);
        if (i == 0) middle = scene->CreateObject("Middle")->AddComponent<AgentSwitch>();
    }
    auto* late = scene->CreateObject("Late")->AddComponent<AgentSwitch>();
    engine.RunFrame(FRAME);  // everything started
    const long long first = Time::fixedStepCount();
    // The agent that moves the crowd leaves right after it did (the next ones have yet to be
    // called in that step); its successor leaves before it could; the first comes back and
    // leaves again after every agent was called.
    middle->agent = agents[0];
    middle->atStep = first + 5;
    early->agent = agents[1];
    early->atStep = first + 10;
    bool back = false;
    for (int frame = 0; frame < 60; ++frame) {
        if (!back && Time::fixedStepCount() >= first + 15) {
            agents[0]->SetEnabled(true);
            late->agent = agents[0];
            late->atStep = first + 20;
            back = true;
        }
        std::vector<float> before;
        std::vector<bool> wasOn;
        for (NavAgent* a : agents) {
            before.push_back(a->transform->position().z);
            wasOn.push_back(a->enabled());
        }
        const long long steps0 = Time::fixedStepCount();
        engine.RunFrame(FRAME);
        const long long steps = Time::fixedStepCount() - steps0;
        for (size_t i = 0; i < agents.size(); ++i) {
            if (!wasOn[i] || !agents[i]->enabled()) continue;  // left this frame
            EXPECT_NEAR(agents[i]->transform->position().z - before[i], 0.1f * static_cast<float>(steps),
                        1e-4f)
                << "agent " << i << " in the frame ending at step " << Time::fixedStepCount() - first;
        }
    }
    EXPECT_FALSE(agents[0]->enabled());
    EXPECT_FALSE(agents[1]->enabled());
    EXPECT_TRUE(agents[2]->enabled());
    EXPECT_GT(agents[2]->transform->position().z, 4.5f);
}

TEST_F(NavAgentTest, AgentsSentToOnePointEndUpSideBySide) {
    NavAgent* a = Spawn({-4, 0, 0});
    NavAgent* b = Spawn({4, 0, 0.5f});
    NavAgent* c = Spawn({0, 0, 0});  // standing on the spot, no destination of its own
    a->SetDestination({0, 0, 0});
    b->SetDestination({0, 0, 0});
    Run(6);
    const NavAgent* all[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            float d = Vector3::Distance(all[i]->transform->position(), all[j]->transform->position());
            EXPECT_GE(d, 2 * 0.5f * 0.8f) << i << " and " << j;
        }
        EXPECT_LT(all[i]->velocity().Magnitude(), 0.2f) << "the crowd settles, " << i;
        EXPECT_LT(Vector3::Distance(all[i]->transform->position(), {0, 0, 0}), 1.5f);
    }
}

std::vector<Vector3> CrossingRun() {
    Session session;
    Engine& engine = session.engine();
    std::vector<NavAgent*> agents;
    engine.scenes().Register("S", [&](Scene& s) {
        for (int i = 0; i < 6; ++i) {
            GameObject* go = s.CreateObject("Agent");
            go->transform->SetPosition({static_cast<float>(i) * 1.2f, 0, i % 2 ? 8.0f : -8.0f});
            agents.push_back(go->AddComponent<NavAgent>());
        }
    });
    engine.scenes().LoadScene("S");
    for (size_t i = 0; i < agents.size(); ++i) {
        agents[i]->SetDestination({static_cast<float>(5 - i) * 1.2f, 0, i % 2 ? -8.0f : 8.0f});
    }
    std::vector<Vector3> trace;
    for (int f = 0; f < 300; ++f) {
        engine.RunFrame(FRAME);
        if (f % 30 == 0) {
            for (NavAgent* a : agents) trace.push_back(a->transform->position());
        }
    }
    return trace;
}

TEST(NavAgentDeterminism, SameSetupGivesTheSamePositions) {
    const std::vector<Vector3> first = CrossingRun();
    const std::vector<Vector3> second = CrossingRun();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "sample " << i;
    EXPECT_NE(first.front(), first[first.size() - 6]) << "the agents did move";
}

// The crowd step in its plainest form: every agent steered in vector arithmetic, then every pair
// (i, then j > i) looked at in one pass, then the outcome written back and each agent turned.
// The step as built takes shortcuts (floor-plane arithmetic, a near-pair list kept over several
// steps); it has to come out the same to the bit, and turn the same way but for rounding.
struct Reference {
    std::vector<Vector3> position, velocity;
    std::vector<Quaternion> rotation;

    explicit Reference(const std::vector<NavAgent*>& agents, float dt) {
        const size_t n = agents.size();
        std::vector<float> moved(n, 0);
        for (const NavAgent* a : agents) {
            Vector3 p = a->transform->position(), v = a->velocity();
            Vector3 desired, toTarget;
            float toStop = 0;
            if (a->hasDestination() && !a->isStopped) {
                const Vector3 d = a->destination() - p;
                toTarget = {d.x, 0, d.z};
                const float dist = toTarget.Magnitude();
                toStop = dist - a->stoppingDistance;
                if (toStop > 1e-3f) {
                    const float accel = a->acceleration;
                    const float brake =
                        accel > 0 ? accel * (std::sqrt(dt * dt + 2 * toStop / accel) - dt) : toStop / dt;
                    desired = toTarget / dist * std::min(a->speed, brake);
                }
            }
            v = a->acceleration > 0 ? Vector3::MoveTowards(v, desired, a->acceleration * dt) : desired;
            Vector3 step = v * dt;
            const float len = step.Magnitude();
            if (toStop > 0 && len > toStop && Vector3::Dot(step, toTarget) > 0) step = step * (toStop / len);
            position.push_back(p + step);
            velocity.push_back(v);
        }
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i + 1; j < n; ++j) {
                const Vector3 d = position[j] - position[i];
                const Vector3 flat{d.x, 0, d.z};
                const float minDist = agents[i]->radius + agents[j]->radius;
                if (flat.SqrMagnitude() >= minDist * minDist) continue;
                const float dist = flat.Magnitude();
                const Vector3 dir = dist > 1e-6f ? flat / dist : Vector3{1, 0, 0};
                const float half = (minDist - dist) * 0.5f;
                position[i] -= dir * half;
                position[j] += dir * half;
                moved[i] += half;
                moved[j] += half;
                const float intoB = Vector3::Dot(velocity[i], dir);
                if (intoB > 0) velocity[i] -= dir * intoB;
                const float intoA = -Vector3::Dot(velocity[j], dir);
                if (intoA > 0) velocity[j] += dir * intoA;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            const NavAgent* a = agents[i];
            position[i].y = a->transform->position().y;
            Quaternion r = a->transform->rotation();
            if (velocity[i].Magnitude() >= 0.05f) {
                r = Quaternion::RotateTowards(r, Quaternion::LookRotation(velocity[i]), a->angularSpeed * dt);
            }
            rotation.push_back(r);
        }
    }
};

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Deterministic spread of values in [lo, hi).
struct Spread {
    uint32_t state;
    float operator()(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

TEST_F(NavAgentTest, CrowdStepMovesAsTheStepOverEveryPairToTheBit) {
    struct Case {
        const char* name;
        int agents;
        // Places agent i and sets it going.
        std::function<void(NavAgent&, int, Spread&)> setUp;
        // Changes the crowd before step `step` (agents going and coming, new orders).
        std::function<void(std::vector<NavAgent*>&, int step, Spread&)> meddle;
    };
    const Case cases[] = {
        {"two armies meet and fight", 30,
         [](NavAgent& a, int i, Spread& r) {
             const bool left = i < 15;
             a.transform->SetPosition(
                 {static_cast<float>(i % 5) * 1.3f + r(-0.1f, 0.1f), 0,
                  (left ? -9.0f : 9.0f) + static_cast<float>(i % 15 / 5) * (left ? -1.3f : 1.3f)});
             a.stoppingDistance = r(0.8f, 1.6f);
             a.SetDestination({r(1, 5), 0, r(-1, 1)});
         },
         [](std::vector<NavAgent*>& all, int step, Spread& r) {
             // New targets now and then, as units pick the next enemy.
             if (step % 37 == 0)
                 all[static_cast<size_t>(step) % all.size()]->SetDestination({r(0, 6), 0, r(-2, 2)});
         }},
        {"a heap on one spot bursts apart", 20,
         [](NavAgent& a, int i, Spread& r) {
             a.transform->SetPosition({r(-0.3f, 0.3f), static_cast<float>(i) * 0.1f, r(-0.3f, 0.3f)});
             if (i == 3) a.transform->SetPosition({0, 0, 0});  // two on the very same spot
             if (i == 7) a.transform->SetPosition({0, 0, 0});
             a.radius = i % 4 ? 0.55f : 0.9f;
             if (i % 3 == 0) a.SetDestination({0, 0, 0});
         },
         nullptr},
        {"a pile shoves one of its agents into another beyond the near list", 5,
         [](NavAgent& a, int i, Spread&) {
             // Four on one spot: the first is pushed out by each of the other three in turn, about
             // 0.96 in one pass, into the fifth, which stood too far off to be in the list.
             a.transform->SetPosition({i < 4 ? 0.0f : -1.8f, 0, 0});
             if (i < 4) a.SetDestination({0, 0, 5});
         },
         nullptr},
        {"two agents run at each other from beyond the near list", 2,
         [](NavAgent& a, int i, Spread&) {
             // 1.76 apart once the list is made, beyond its reach, each then closing 0.2 a
             // step: neither alone moves far enough to make the list again, both together do.
             const float side = i == 0 ? -1.0f : 1.0f;
             a.transform->SetPosition({side * 1.08f, 0, 0});
             a.speed = 10;
             a.acceleration = 0;
             a.SetDestination({-side * 5, 0, 0});
         },
         nullptr},
        {"fast agents cross, come and go", 24,
         [](NavAgent& a, int i, Spread& r) {
             a.transform->SetPosition({r(-20, 20), 0, r(-20, 20)});
             a.speed = i % 2 ? 40.0f : 9.0f;
             a.acceleration = i % 3 ? 60.0f : 0.0f;  // some change speed at once
             a.angularSpeed = 720;
             if (i % 5 == 0)
                 a.transform->SetRotation(Quaternion::Euler(12, 0, 0));  // tilted: turns the general way
             a.SetDestination({r(-20, 20), 0, r(-20, 20)});
         },
         [](std::vector<NavAgent*>& all, int step, Spread& r) {
             NavAgent& a = *all[static_cast<size_t>(step * 7) % all.size()];
             if (step % 11 == 0) a.SetEnabled(!a.enabled());
             if (step % 13 == 0) a.SetDestination({r(-20, 20), 0, r(-20, 20)});
             if (step % 17 == 0) a.radius = r(0.3f, 1.2f);
             if (step % 19 == 0) a.isStopped = !a.isStopped;
             if (step % 23 == 0) a.ResetPath();
         }},
    };
    constexpr float DT = 0.02f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spread spread{12345};
        std::vector<NavAgent*> all;
        for (int i = 0; i < c.agents; ++i) {
            NavAgent* a = Spawn({0, 0, 0});
            c.setUp(*a, i, spread);
            all.push_back(a);
        }
        bool moved = false, turned = false;
        for (int step = 0; step < 400; ++step) {
            if (c.meddle) c.meddle(all, step, spread);
            const std::vector<NavAgent*> active = NavAgent::ActiveAgents();
            const Reference want(active, DT);
            std::vector<Quaternion> before;
            for (const NavAgent* a : active) before.push_back(a->transform->rotation());
            NavAgent::StepAll(DT);
            for (size_t i = 0; i < active.size(); ++i) {
                const NavAgent* a = active[i];
                moved = moved || a->velocity().Magnitude() > 0;
                ASSERT_TRUE(SameBits(a->transform->position(), want.position[i]))
                    << "step " << step << " agent " << i << " at " << a->transform->position().x << ", "
                    << a->transform->position().z << " instead of " << want.position[i].x << ", "
                    << want.position[i].z;
                ASSERT_TRUE(SameBits(a->velocity(), want.velocity[i])) << "step " << step << " agent " << i;
                // Turns about the vertical axis take a shorter way: the same rotation but for
                // rounding (the general form finds small angles from an arc cosine near 1, good
                // to about 1e-4).
                const Quaternion r = a->transform->rotation(), w = want.rotation[i];
                turned = turned || !(r == before[i]);
                const float side = Quaternion::Dot(r, w) < 0 ? -1.0f : 1.0f;
                const float apart =
                    std::max(std::max(std::fabs(r.x - side * w.x), std::fabs(r.y - side * w.y)),
                             std::max(std::fabs(r.z - side * w.z), std::fabs(r.w - side * w.w)));
                ASSERT_LT(apart, 5e-4f) << "step " << step << " agent " << i;
            }
        }
        EXPECT_TRUE(turned);
        EXPECT_TRUE(moved);
        for (NavAgent* a : all) a->gameObject->SetActive(false);  // out of the way of the next case
    }
}

}  // namespace
}  // namespace vx
