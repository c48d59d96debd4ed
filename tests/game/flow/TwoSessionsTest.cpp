// Two games alive at once in one process, on one thread, each in a session of its own with its own
// data folder: a fight played in one, with the other's frames running in between, changes
// nothing of the other's, and each save holds what its own game earned.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/scene/Session.h"
#include "fixtures/GameHarness.h"
#include "game/automation/BalanceBot.h"
#include "game/core/GameEnvironment.h"
#include "game/core/SaveFile.h"

namespace vx {
namespace {

// What a game shows and what its save file holds, taken in its own session.
struct Snapshot {
    nlohmann::json money, board;
    std::optional<std::string> saveBytes;  // none while no save was written
    std::filesystem::path savePath;
};

Snapshot Take(GameHarness& game) {
    const nlohmann::json state = game.State();
    Snapshot s{state["money"], state["board"], std::nullopt, {}};
    Session::Scope use(game.game());
    SaveFile::Flush();
    s.savePath = GameEnvironment::SaveFilePath();
    if (std::ifstream in{s.savePath, std::ios::binary}) {
        std::stringstream bytes;
        bytes << in.rdbuf();
        s.saveBytes = bytes.str();
    }
    return s;
}

// One fight of `player` with the balance bot; every frame of it is followed by a frame of
// `other`, which stands in its lobby meanwhile.
void PlayOneFightInterleaved(GameHarness& player, GameHarness& other) {
    Session::Scope use(player.game());
    BalanceBot bot(player.session(), [&player, &other](int frames) {
        for (int i = 0; i < frames; ++i) {
            player.Frames(1);
            other.Frames(1);
        }
    });
    std::string problem;
    ASSERT_TRUE(bot.PlayOneFight(problem).has_value()) << problem;
}

// The save on disk holds the gold and the board its own game shows.
void ExpectSaveHolds(const Snapshot& s) {
    ASSERT_TRUE(s.saveBytes.has_value()) << "no save at " << s.savePath;
    SaveData saved;
    std::string problem;
    ASSERT_TRUE(SaveFile::Decode(*s.saveBytes, saved, problem)) << problem;
    EXPECT_EQ(nlohmann::json(saved.moneyCount), s.money) << s.savePath;
    ASSERT_EQ(saved.allEntity.size(), s.board.size()) << s.savePath;
    for (size_t i = 0; i < saved.allEntity.size(); ++i) {
        EXPECT_EQ(saved.allEntity[i].indexInMergeGrid, s.board[i]["cell"].get<int>()) << s.savePath;
        EXPECT_EQ(saved.allEntity[i].entityLevel, s.board[i]["level"].get<int>()) << s.savePath;
    }
}

TEST(TwoSessionsTest, AFightInOneGameLeavesTheOtherGamesGoldBoardAndSaveAsTheyWere) {
    GameHarness a({"", 3, {}});
    GameHarness b({"", 5, {}});
    ASSERT_NE(a.dataDir(), b.dataDir());
    for (GameHarness* game : {&a, &b}) {
        game->Command("pref-set first_tutorial int 1");  // past the tutorial, so fights save
        ASSERT_TRUE(game->WaitForGameScene());
    }

    const Snapshot aStart = Take(a), bStart = Take(b);
    PlayOneFightInterleaved(a, b);
    const Snapshot aFought = Take(a), bWaited = Take(b);
    EXPECT_NE(aFought.money, aStart.money) << "the fight paid the game that played it";
    ExpectSaveHolds(aFought);
    EXPECT_EQ(bWaited.money, bStart.money);
    EXPECT_EQ(bWaited.board, bStart.board);
    EXPECT_EQ(bWaited.saveBytes, bStart.saveBytes) << "the other game's save is untouched";

    PlayOneFightInterleaved(b, a);
    const Snapshot aWaited = Take(a), bFought = Take(b);
    EXPECT_NE(bFought.money, bStart.money);
    ExpectSaveHolds(bFought);
    EXPECT_EQ(aWaited.money, aFought.money);
    EXPECT_EQ(aWaited.board, aFought.board);
    EXPECT_EQ(aWaited.saveBytes, aFought.saveBytes);
    ExpectSaveHolds(aWaited);
}

}  // namespace
}  // namespace vx
