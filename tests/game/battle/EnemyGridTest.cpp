#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/BundledBalance.h"
#include "fixtures/GameHarness.h"
#include "fixtures/LoopbackServer.h"
#include "game/automation/BalanceBot.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/MergeEnemySlot.h"
#include "game/core/BalanceSheet.h"
#include "game/progression/ResultPanel.h"
#include "game/scenes/SceneLayout.h"

namespace vx {
namespace {

std::string Describe(const std::vector<Entity*>& army) {
    std::string out;
    for (const Entity* e : army) {
        const Vector3 p = e->transform->position();
        out += fmt::format("{}{} ({:.2f}, {:.2f}) ", ToString(e->entityType), e->entityLevel, p.x, p.z);
    }
    return out;
}

/// Empty when every living enemy stands on an enemy slot of its own (within a tenth of a metre of
/// the slot's centre, well inside its tile); else what is wrong.
std::string OffTheGrid(const std::vector<Entity*>& army) {
    std::set<const MergeEnemySlot*> taken;
    for (const Entity* e : army) {
        if (e->isDeath) continue;  // the fallen lie where they fell until the next army comes
        const Vector3 p = e->transform->position();
        const MergeEnemySlot* on = nullptr;
        for (const MergeEnemySlot* slot : LevelController::Instante->enemySlots) {
            const Vector3 s = slot->transform->position();
            if (std::hypot(p.x - s.x, p.z - s.z) < 0.1f) on = slot;
        }
        if (!on) return "off every slot: " + Describe(army);
        if (!taken.insert(on).second) return "two on one slot: " + Describe(army);
    }
    return "";
}

// Every army the game composes, on every kind of level (early lone units and their split into
// two fighters, the fifteen-unit armies of later loops, all three chapters' rooms), stands on the
// enemy grid, one unit a slot, and still does a second later; and no level is left empty.
TEST(EnemyGridTest, EveryComposedArmyStandsOnTheEnemyGrid) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        GameHarness::Options options;
        options.seed = seed;
        GameHarness game(options);
        game.Command("pref-set first_tutorial int 1");
        ASSERT_TRUE(game.WaitForGameScene());
        LevelController* level = LevelController::Instante;
        const int chapters = static_cast<int>(level->levelChapters.size());
        const int perChapter = static_cast<int>(level->levelChapters[0].levels.size());
        for (int global = 0; global < 130; ++global) {
            level->currentGlobalLevel = global;
            level->currentChapter = (global / perChapter) % chapters;
            level->currentLevel = global % perChapter;
            level->levelLoop = global / (perChapter * chapters);
            level->LoadLevel();
            const auto& army = GameController::Instante->enemyArmy;
            const std::string where = fmt::format("seed {} level {}", seed, global + 1);
            EXPECT_FALSE(army.empty()) << where;
            EXPECT_EQ(OffTheGrid(army), "") << where;
            game.Frames(60);
            EXPECT_EQ(OffTheGrid(army), "") << where << ", a second later";
        }
    }
}

// Through real play (wins and the walk into the next room, losses and their replays, eased
// replays, videos watched or not), whenever no fight is on and the screen is not faded, the
// living enemies stand on their grid.
TEST(EnemyGridTest, EnemiesStayOnTheirGridThroughFightsWalksAndReplays) {
    for (BotPolicy policy : {BotPolicy::NoVideos, BotPolicy::Videos}) {
        GameHarness::Options options;
        options.seed = 11;
        // The bot that watches every video wins nearly every fight of the bundled tuning: its run
        // meets enemies a hundred times as strong (the bundled sheets with BASE HP 20000), so that
        // it loses, and replays, within these fights too.
        LoopbackServer server;
        if (policy == BotPolicy::Videos) {
            for (size_t i = 0; i < BALANCE_SHEETS.size(); ++i) {
                std::string csv = BundledSheetText(BALANCE_SHEETS[i].fileName);
                if (std::string_view(BALANCE_SHEETS[i].fileName) == "level_balance.csv") {
                    const size_t at = csv.find("BASE HP,");
                    ASSERT_NE(at, std::string::npos);
                    csv.replace(at, csv.find('\n', at) - at, "BASE HP,20000");
                }
                server.SetSheet(std::to_string(i), csv);
            }
            options.balanceUrl = server.BaseUrl();
        }
        GameHarness game(options);
        ASSERT_TRUE(game.WaitForGameScene());
        std::string problem;
        auto check = [&] {
            const GameController* gc = GameController::Instante;
            if (!problem.empty() || gc->gameState == GameState::Fight) return;
            if (gc->gameState == GameState::Result) {
                // The result screen shows the fight's end; under the fade the rooms change.
                if (LevelController::Instante->switchRoomFade->activeInHierarchy()) return;
                if (UIController::Instante->resultPanel->gameObject->activeInHierarchy()) return;
            }
            const std::string off = OffTheGrid(gc->enemyArmy);
            if (!off.empty())
                problem =
                    fmt::format("{} on level {}", off, LevelController::Instante->currentGlobalLevel + 1);
        };
        BalanceBot bot(
            game.session(),
            [&](int frames) {
                for (int i = 0; i < frames; ++i) {
                    game.Frames(1);
                    check();
                }
            },
            policy);
        int losses = 0;
        for (int fight = 0; fight < 60 && problem.empty(); ++fight) {
            std::string stuck;
            const auto record = bot.PlayOneFight(stuck);
            ASSERT_TRUE(record.has_value()) << stuck;
            losses += record->win ? 0 : 1;
        }
        EXPECT_EQ(problem, "") << ToString(policy);
        EXPECT_GT(losses, 0) << "no replay was seen";
        EXPECT_GE(LevelController::Instante->currentGlobalLevel, 20) << "too few rooms were walked into";
    }
}

}  // namespace
}  // namespace vx
