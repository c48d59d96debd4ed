#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/GameHarness.h"
#include "game/automation/BalanceBot.h"

namespace vx {
namespace {

// The game's own balance bot (buys the cheaper affordable unit, merges every equal pair, fights,
// takes the first free skill card, declines every video and offer) plays a new game in the
// harness through the protocol's presses and drags, and gets through the first chapter.
TEST(BotTest, BuyingMergingAndFightingGetsThroughTheFirstChapter) {
    GameHarness game({"", 2024, {}});
    ASSERT_TRUE(game.WaitForGameScene());
    BalanceBot bot(game.session(), [&game](int frames) { game.Frames(frames); });
    std::vector<std::string> curve;
    // The suite stops once the chapter is done; VANTRIX_BOT_FIGHTS=100 plays all hundred fights
    // and prints the whole gold curve.
    const char* all = std::getenv("VANTRIX_BOT_FIGHTS");
    const int playAll = all ? std::atoi(all) : 0;
    int fights = 0, wins = 0;
    for (; fights < std::max(100, playAll); ++fights) {
        if (playAll == 0 && game.State()["level"]["global"].get<int>() >= 10) break;
        std::string problem;
        const auto record = bot.PlayOneFight(problem);
        ASSERT_TRUE(record.has_value()) << "stuck in fight " << fights + 1 << ": " << problem;
        wins += record->win ? 1 : 0;
        const nlohmann::json s = game.State();
        curve.push_back(std::to_string(fights + 1) + ": level " +
                        std::to_string(s["level"]["global"].get<int>()) + ", gold " +
                        std::to_string(s["money"].get<int>()) + ", units " +
                        std::to_string(s["board"].size()));
    }
    for (const std::string& line : curve) std::printf("  %s\n", line.c_str());
    std::printf("  fights %d, wins %d, bought %d, merges %d\n", fights, wins, bot.bought, bot.merges);
    EXPECT_GE(game.State()["level"]["global"].get<int>(), 10) << "chapter 1 has ten levels";
}

}  // namespace
}  // namespace vx
