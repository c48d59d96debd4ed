#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vx
