// The simulated ad network through the automation protocol, in the whole game.
#include <gtest/gtest.h>

#include "fixtures/GameHarness.h"

namespace vx::testing {
namespace {

TEST(AdProtocolTest, RewardedVideoPaysWhenCompletedAndNotWhenClosedEarly) {
    GameHarness game;
    ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");  // past the tutorial
    ASSERT_TRUE(game.WaitForGameScene());
    ASSERT_EQ(game.Command("wait-for gameState Lobby 30"), "ok");
    game.Frames(90);  // the service's first video arrives a second after it starts
    EXPECT_EQ(game.State()["ads"]["onScreen"], nullptr);
    EXPECT_EQ(game.Command("ad complete"), "error: no ad on screen");

    const int money = game.State()["money"];
    ASSERT_EQ(game.Command("press RewardButton"), "ok");
    EXPECT_EQ(game.State()["ads"]["onScreen"], "rewarded");
    // The sample ad's close button is there but cannot be pressed before its countdown ends.
    EXPECT_EQ(game.Command("press AdCloseButton"), "error: AdCloseButton is not interactable");
    ASSERT_EQ(game.Command("ad close"), "ok");
    EXPECT_EQ(game.State()["ads"]["onScreen"], nullptr);
    EXPECT_EQ(game.State()["money"], money);

    game.Frames(90);  // the next video
    const int before = game.State()["money"];
    ASSERT_EQ(game.Command("press RewardButton"), "ok");
    ASSERT_EQ(game.Command("ad complete"), "ok");
    EXPECT_EQ(game.State()["money"], before + 500);
    EXPECT_EQ(game.State()["ads"]["onScreen"], nullptr);
}

TEST(AdProtocolTest, WatchedToTheEndTheCloseButtonWorksAndTheRewardIsPaid) {
    GameHarness game;
    ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");  // past the tutorial
    ASSERT_TRUE(game.WaitForGameScene());
    ASSERT_EQ(game.Command("wait-for gameState Lobby 30"), "ok");
    game.Frames(90);
    const int money = game.State()["money"];
    ASSERT_EQ(game.Command("press RewardButton"), "ok");
    game.Frames(60 * 15 + 5);
    EXPECT_EQ(game.State()["money"], money + 500);  // paid at the end of the countdown
    EXPECT_EQ(game.Command("press AdCloseButton"), "ok");
    EXPECT_EQ(game.State()["ads"]["onScreen"], nullptr);
}

// A video started in the middle of a fight (the HUD's +500) covers the game: the fight stands
// still behind it, as a phone pauses the game behind an ad, and goes on once it is closed.
TEST(AdProtocolTest, TheFightStandsStillBehindAFullScreenAd) {
    GameHarness game;
    ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");  // past the tutorial
    ASSERT_TRUE(game.WaitForGameScene());
    ASSERT_EQ(game.Command("wait-for gameState Lobby 30"), "ok");
    game.Frames(90);  // the service's first video
    ASSERT_EQ(game.Command("press FightButton"), "ok");
    game.Frames(30);
    ASSERT_EQ(game.Command("press RewardButton"), "ok");
    ASSERT_EQ(game.State()["ads"]["onScreen"], "rewarded");
    const nlohmann::json before = game.State();
    game.Frames(120);
    const nlohmann::json during = game.State();
    EXPECT_EQ(during["time"], before["time"]);
    EXPECT_EQ(during["enemyArmy"], before["enemyArmy"]) << "nobody moved or fought behind the ad";
    EXPECT_EQ(during["gameState"], "Fight");
    ASSERT_EQ(game.Command("ad close"), "ok");
    game.Frames(30);
    EXPECT_GT(game.State()["time"].get<double>(), during["time"].get<double>());
}

}  // namespace
}  // namespace vx::testing
