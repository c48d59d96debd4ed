#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/hud/HudFixture.h"
#include "game/progression/ExperienceOrb.h"
#include "game/progression/FlyCoin.h"
#include "game/progression/PickupAppear.h"

namespace vx::testing {
namespace {

/// Pickups made the way the pool makes them: instantiated active at scene start (so they wake
/// and enable) and put to sleep at once, then taken by activating them.
class PickupFlightTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Build([&](Scene& s) {
            orbObject = s.CreateObject("ExperienceOrb", ui->collectPanel, true);
            orb = orbObject->AddComponent<ExperienceOrb>();
            orbObject->AddComponent<PickupAppear>();
            coinObject = s.CreateObject("FlyCoin", ui->collectPanel, true);
            coin = coinObject->AddComponent<FlyCoin>();
            coinObject->AddComponent<PickupAppear>();
        });
        playerLevel->OnDataLoaded(SaveData{});
        orbObject->SetActive(false);
        coinObject->SetActive(false);
    }
    /// Takes the pickup from the "pool" at a screen point.
    static void Take(GameObject* go, Vector2 at) {
        go->SetActive(true);
        go->transform->SetPosition({at.x, at.y, 7});
    }
    /// Runs frames until the object is back in the pool or `seconds` have passed.
    bool RunUntilGone(GameObject* go, double seconds) {
        for (int i = 0; i < seconds * 60 && go->activeSelf(); ++i) engine.RunFrame(1.0 / 60);
        return !go->activeSelf();
    }
    GameObject* orbObject = nullptr;
    GameObject* coinObject = nullptr;
    ExperienceOrb* orb = nullptr;
    FlyCoin* coin = nullptr;
};

TEST_F(PickupFlightTest, OrbAppearsFliesAFixedStepLengthAndCreditsOnArrival) {
    playerLevel->flyingOrbs = 1;
    orb->experienceCount = 40;
    const Vector3 icon = ui->experienceOrb->position();
    Take(orbObject, {icon.x, 200});
    EXPECT_FALSE(orb->canMove);
    EXPECT_GE(orb->currentSpeed, orb->speed * 0.8f);
    EXPECT_LE(orb->currentSpeed, orb->speed * 1.2f);

    Run(0.3);  // the appearing animation ends and starts the flight
    ASSERT_TRUE(orb->canMove);
    EXPECT_FLOAT_EQ(orbObject->transform->localScale().x, 1.0f);
    EXPECT_EQ(orbObject->transform->position().z, 0.0f);

    // One long frame holds several fixed steps; each moves the orb by exactly currentSpeed.
    const float before = orbObject->transform->position().y;
    const long long steps = Time::fixedStepCount();
    engine.RunFrame(0.1);
    const long long taken = Time::fixedStepCount() - steps;
    ASSERT_GT(taken, 1);
    EXPECT_NEAR(orbObject->transform->position().y - before, orb->currentSpeed * static_cast<float>(taken),
                1e-2);
    EXPECT_EQ(orbObject->transform->position().x, icon.x);  // straight up towards the icon

    ASSERT_TRUE(RunUntilGone(orbObject, 5));
    EXPECT_EQ(playerLevel->currentExperience, 140);
    EXPECT_EQ(playerLevel->flyingOrbs, 0);
    EXPECT_EQ(playerLevel->levelText->text, "level 1");
}

TEST_F(PickupFlightTest, ReusedOrbStartsAtZeroScaleAndStandsStill) {
    Take(orbObject, {900, 200});
    Run(0.1);  // started: the rectangle is cached now
    orbObject->SetActive(false);
    orbObject->GetComponent<PickupAppear>()->SetEnabled(false);  // only the orb's own reset counts
    orbObject->transform->SetLocalScale(Vector3::One());
    orb->canMove = true;
    orbObject->SetActive(true);
    EXPECT_FALSE(orb->canMove);
    EXPECT_EQ(orbObject->transform->localScale(), Vector3::Zero());
}

TEST_F(PickupFlightTest, PickupsFreezeWhilePausedAndResumeAfterwards) {
    playerLevel->flyingOrbs = 1;
    orb->experienceCount = 5;
    coin->moneyCount = 30;
    Take(orbObject, {900, 200});
    Take(coinObject, {100, 200});
    Run(0.5);
    ASSERT_TRUE(orb->canMove);
    const Vector3 orbAt = orbObject->transform->position();
    const Vector3 coinAt = coinObject->transform->position();

    Time::timeScale() = 0;
    Run(2.0);
    EXPECT_EQ(orbObject->transform->position(), orbAt);
    EXPECT_EQ(coinObject->transform->position(), coinAt);
    EXPECT_TRUE(orbObject->activeSelf());

    Time::timeScale() = 1;
    ASSERT_TRUE(RunUntilGone(orbObject, 5));
    ASSERT_TRUE(RunUntilGone(coinObject, 5));
    EXPECT_EQ(playerLevel->currentExperience, 105);
}

TEST_F(PickupFlightTest, CoinArrivalAdvancesTheShownGoldAndItsLabel) {
    game->wallet.Restore(530, 500, 0);  // the gold is credited when the coin is spawned
    coin->moneyCount = 30;
    const Vector3 home = ui->balanceCoin->position();
    Take(coinObject, {home.x, home.y - 10});  // within arrival distance after the first step
    ASSERT_TRUE(RunUntilGone(coinObject, 1));
    EXPECT_EQ(game->wallet.Visible(), 530);
    EXPECT_EQ(game->wallet.Gold(), 530);
    EXPECT_EQ(ui->moneyText->text, "530");
    EXPECT_EQ(coinObject->transform->position(), Vector3(home.x, home.y, 0));  // landed exactly
}

TEST_F(PickupFlightTest, PickupsFollowAHudTargetThatMovesBetweenSteps) {
    // The targets' screen points are shared within a step; a target moved since must be read
    // again in the next step, by both pickups.
    playerLevel->flyingOrbs = 1;
    Take(orbObject, {300, 200});
    Take(coinObject, {700, 200});
    Run(0.3);
    ASSERT_TRUE(orb->canMove);
    ASSERT_TRUE(coin->canMove);
    for (const float iconX : {300.0f, 900.0f, 100.0f}) {
        ui->experienceOrb->SetPosition({iconX, 1780, 0});
        ui->balanceCoin->SetPosition({1080 - iconX, 1860, 0});
        const Vector3 orbFrom = orbObject->transform->position();
        const Vector3 coinFrom = coinObject->transform->position();
        const long long steps = Time::fixedStepCount();
        while (Time::fixedStepCount() == steps) engine.RunFrame(1.0 / 60);
        ASSERT_EQ(Time::fixedStepCount(), steps + 1);
        EXPECT_EQ(orbObject->transform->position(),
                  Vector3::MoveTowards({orbFrom.x, orbFrom.y, 0}, {iconX, 1780, 0}, orb->currentSpeed));
        EXPECT_EQ(
            coinObject->transform->position(),
            Vector3::MoveTowards({coinFrom.x, coinFrom.y, 0}, {1080 - iconX, 1860, 0}, coin->currentSpeed));
    }
}

TEST_F(PickupFlightTest, PickupsUnderAMovedOrScaledPanelStillFlyOnTheScreen) {
    // A panel that is not at the origin, or scaled, puts a pickup's screen point apart from its
    // local one; each step must still cover currentSpeed on the screen towards the icon.
    playerLevel->flyingOrbs = 1;
    for (const Vector3 scale : {Vector3::One(), Vector3{2, 2, 1}}) {
        ui->collectPanel->SetLocalPosition({120, -60, 0});
        ui->collectPanel->SetLocalScale(scale);
        Take(orbObject, {300, 200});
        Run(0.3);
        ASSERT_TRUE(orb->canMove);
        const Vector3 icon = ui->experienceOrb->position();
        const Vector3 from = orbObject->transform->position();
        const long long steps = Time::fixedStepCount();
        while (Time::fixedStepCount() == steps) engine.RunFrame(1.0 / 60);
        const Vector3 want =
            Vector3::MoveTowards({from.x, from.y, 0}, {icon.x, icon.y, 0}, orb->currentSpeed);
        const Vector3 got = orbObject->transform->position();
        EXPECT_NEAR(got.x, want.x, 1e-3);
        EXPECT_NEAR(got.y, want.y, 1e-3);
        ASSERT_TRUE(RunUntilGone(orbObject, 5));
        playerLevel->flyingOrbs = 1;
    }
}

}  // namespace
}  // namespace vx::testing
