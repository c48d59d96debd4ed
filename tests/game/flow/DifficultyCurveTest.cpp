#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/TestDataDir.h"
#include "game/automation/Simulation.h"
#include "game/battle/LevelController.h"

namespace vx {
namespace {

// The bundled tuning must carry a player who only buys, merges and fights (no videos) through
// the second chapter, a lost fight still paying for its kills. A tuning
// where the enemy budget outruns what kills pay for stops the bot at one level for good.
TEST(DifficultyCurveTest, ABotWithoutVideosGetsPastTheSecondChapterOnTheBundledSheets) {
    const std::filesystem::path dir = MakeTestDataDir("vx-curve");
    SimulationRun run;
    run.fights = 60;
    run.seed = 11;
    run.dataDir = dir;
    run.settings.bundledDataDir = VANTRIX_SOURCE_DATA_DIR;
    std::vector<FightRecord> fights;
    run.onFight = [&fights](int, const FightRecord& r) { fights.push_back(r); };
    const SimulationResult result = RunSimulation(run);
    RemoveTestDataDir(dir);

    ASSERT_EQ(result.problem, "");
    ASSERT_EQ(fights.size(), 60u);
    int reached = 0;
    for (const FightRecord& r : fights) reached = std::max(reached, r.globalLevel + (r.win ? 1 : 0));
    EXPECT_GT(reached, 20) << "levels completed after 60 fights";
    // The first fight (the tutorial's) is a sure win. The rest of the first chapter may be lost
    // now and then, but never for long: the first eased replay of a losing streak wins it, so no
    // level there takes more than one attempt past the easing's start, and the chapter is over
    // within four fights a level.
    EXPECT_TRUE(fights[0].win);
    int firstChapterDoneAt = 0;
    for (size_t i = 0; i < fights.size() && firstChapterDoneAt == 0; ++i) {
        if (fights[i].globalLevel < 10) {
            EXPECT_LE(fights[i].attempt, LevelController::EASE_FROM_LOSSES + 1) << "fight " << i + 1;
        }
        if (fights[i].win && fights[i].globalLevel == 9) firstChapterDoneAt = static_cast<int>(i) + 1;
    }
    EXPECT_GE(firstChapterDoneAt, 10);
    EXPECT_LE(firstChapterDoneAt, 40);
}

}  // namespace
}  // namespace vx
