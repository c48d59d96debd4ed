#include <gtest/gtest.h>

#include "fixtures/GameHarness.h"
#include "game/automation/GameStateJson.h"
#include "game/automation/ProtocolWords.h"
#include "game/automation/StateCheck.h"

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

// The paths wait-for reads straight from the game must answer exactly as the state's JSON does,
// for values that match, that do not, that are quoted, of the wrong kind or not numbers at all.
TEST(GameStateFieldTest, CompiledChecksAnswerAsTheStateDoes) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    game.Command("pref-set first_tutorial int 1");
    game.Command("press FightButton");
    game.Frames(30);
    const nlohmann::json state = BuildGameState();
    const std::vector<std::string> paths = {"scene",        "gameState", "frame",         "time",
                                            "money",        "tutorial",  "level.chapter", "level.level",
                                            "level.global", "level.loop"};
    for (const std::string& path : paths) {
        const nlohmann::json* now = FindStatePath(state, path);
        ASSERT_NE(now, nullptr) << path;
        const std::string same = now->is_string() ? now->get<std::string>() : now->dump();
        const std::vector<std::string> values = {
            same, "\"" + same + "\"", same + "1", "-1", "0", "1.0", "Fight", "abc", "", "1e400"};
        for (const std::string& value : values) {
            const StateCheck check(path, value);
            EXPECT_TRUE(check.direct()) << path;
            EXPECT_EQ(check.Holds(), protocol::Matches(*now, value)) << path << " = " << value;
        }
    }
    // Other paths still go through the state.
    const StateCheck board("board.0.type", "Fighter");
    EXPECT_FALSE(board.direct());
    EXPECT_EQ(board.Holds(), protocol::Matches(*FindStatePath(state, "board.0.type"), "Fighter"));
    EXPECT_FALSE(StateCheck("level.nothing", "0").Holds());
}

}  // namespace
}  // namespace vx
