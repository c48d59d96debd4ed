#include <gtest/gtest.h>

#include "fixtures/GameHarness.h"
#include "game/automation/GameStateJson.h"

namespace vx {
namespace {

// wait-for builds only the field its path starts in: each one alone must be exactly that field
// of the whole state, and nothing else.
TEST(GameStateFieldTest, EachFieldAloneIsThatFieldOfTheWholeState) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    game.Command("pref-set first_tutorial int 1");
    game.Command("press FightButton");
    game.Frames(30);
    const nlohmann::json whole = BuildGameState();
    ASSERT_GT(whole.size(), 10u);
    for (const auto& [field, value] : whole.items()) {
        const nlohmann::json alone = BuildGameStateField(field);
        ASSERT_EQ(alone.size(), 1u) << field << ": " << alone.dump().substr(0, 200);
        EXPECT_EQ(alone.at(field), value) << field;
    }
    EXPECT_TRUE(BuildGameStateField("noSuchField").empty());
    EXPECT_TRUE(BuildGameStateField("").empty());
}

TEST(GameStateFieldTest, WaitForFollowsAPathIntoItsField) {
    GameHarness game;
    EXPECT_EQ(game.Command("wait-for scene Game 30"), "ok");
    EXPECT_EQ(game.Command("wait-for level.global 0 1"), "ok");
    EXPECT_EQ(game.Command("wait-for board.0.type Fighter 1"), "ok");
    EXPECT_EQ(game.Command("wait-for board.0.level 2 0.1").rfind("error: board.0.level is 1", 0), 0u);
}

}  // namespace
}  // namespace vx
