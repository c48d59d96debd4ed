#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/TestDataDir.h"
#include "game/automation/Simulation.h"

namespace vx {
namespace {

// The bundled tuning must carry a player who only buys, merges and fights (no videos) through
// the second chapter: every level won once, a lost fight still paying for its kills. A tuning
// where the enemy budget outruns what kills pay for stops the bot at one level for good.
TEST(DifficultyCurveTest, ABotWithoutVideosGetsPastTheSecondChapterOnTheBundledSheets) {
    const std::filesystem::path dir = MakeTestDataDir("vx-curve");
    SimulationRun run;
    run.fights = 45;
    run.seed = 11;
    run.dataDir = dir;
    run.settings.bundledDataDir = VANTRIX_SOURCE_DATA_DIR;
    std::vector<FightRecord> fights;
    run.onFight = [&fights](int, const FightRecord& r) { fights.push_back(r); };
    const SimulationResult result = RunSimulation(run);
    RemoveTestDataDir(dir);

    ASSERT_EQ(result.problem, "");
    ASSERT_EQ(fights.size(), 45u);
    int reached = 0;
    for (const FightRecord& r : fights) reached = std::max(reached, r.globalLevel + (r.win ? 1 : 0));
    EXPECT_GT(reached, 20) << "levels completed after 45 fights";
    // The first chapter is the new player's: won level by level, the very first fight included.
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(fights[i].win) << "fight " << i + 1;
        EXPECT_EQ(fights[i].globalLevel, static_cast<int>(i));
    }
}

}  // namespace
}  // namespace vx
