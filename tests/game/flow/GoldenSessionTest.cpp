#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fixtures/GameHarness.h"
#include "game/automation/BalanceBot.h"

namespace vx {
namespace {

// A fixed 30-fight session: the balance bot plays a new game with seed 7, and the game's whole
// `state` at the end must equal the one kept in golden/thirty-fights.json. It pins what the
// player sees (gold, board, levels, skills, cards, saves) through any rework of the code that
// is meant to change nothing. A deliberate change of the bundled tuning or of the bot
// regenerates the file on purpose: VANTRIX_GOLDEN_WRITE=1 writes it anew, and the commit says so.
TEST(GoldenSessionTest, ThirtyFightsEndInTheKeptState) {
    GameHarness game({"", 7, {}});
    ASSERT_TRUE(game.WaitForGameScene());
    BalanceBot bot(game.session(), [&game](int frames) { game.Frames(frames); });
    nlohmann::json fights = nlohmann::json::array();
    for (int fight = 0; fight < 30; ++fight) {
        std::string problem;
        const auto record = bot.PlayOneFight(problem);
        ASSERT_TRUE(record.has_value()) << "stuck in fight " << fight + 1 << ": " << problem;
        fights.push_back({record->globalLevel, record->win, record->goldBefore, record->goldAfter,
                          record->armyPower, record->enemyPower});
    }
    nlohmann::json state = game.State();
    const nlohmann::json actual = {{"fights", fights}, {"state", state}};

    const std::string path = std::string(VANTRIX_TESTS_DIR) + "/game/flow/golden/thirty-fights.json";
    if (std::getenv("VANTRIX_GOLDEN_WRITE")) {
        std::ofstream(path) << actual.dump(1) << "\n";
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing " << path;
    const nlohmann::json expected = nlohmann::json::parse(in);
    EXPECT_EQ(expected["fights"], actual["fights"]);
    // Every kept field is still there and equal; a field added later (the protocol may grow)
    // does not count against the session.
    for (auto it = expected["state"].begin(); it != expected["state"].end(); ++it) {
        EXPECT_TRUE(state.contains(it.key())) << "state field " << it.key() << " is gone";
        EXPECT_EQ(it.value(), state[it.key()]) << "state field " << it.key();
    }
}

}  // namespace
}  // namespace vx
