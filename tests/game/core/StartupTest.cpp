/*
 * Starts the game in a harness and checks what the way to the game scene leaves behind: money,
 * balance keys, units, preferences, log lines and files. Inputs such as a loopback server's
 * sheets, a copied data folder or a prepared SaveData.dat have to stand before GameHarness is
 * built, since the start reads them. The tests then run frames until the game scene is up and look
 * at the JSON of State() or at managers through Instante. Where a test makes its own folder, the
 * harness sits in an inner block, so that it is gone before the folder is removed or used by a
 * second start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "fixtures/BundledBalance.h"
#include "fixtures/GameHarness.h"
#include "fixtures/LoopbackServer.h"
#include "fixtures/TestDataDir.h"
#include "game/battle/GameController.h"
#include "game/battle/LoadingScreen.h"
#include "game/core/BalanceSheet.h"
#include "game/core/DebugBalance.h"
#include "game/core/DebugBalanceLoaded.h"
#include "game/core/SaveFile.h"
#include "game/core/SavedValueLimits.h"
#include "game/progression/PlayerLevelController.h"
#include "game/session/SaveLoadManager.h"

namespace vx {
namespace {

// Reads a sheet as raw text, so it can be served exactly as it is bundled. A file that cannot be
// opened gives an empty string.
std::string Bundled(const char* file) {
    std::ifstream in(std::string(VANTRIX_SOURCE_DATA_DIR) + "/balance/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Serves the bundled sheets under ids 0..8, with START GAME MONEY replaced.
void ServeSheets(LoopbackServer& server, const std::string& startMoney) {
    // The id the server answers to is the sheet's position in BALANCE_SHEETS, so a changed order
    // there also changes which sheet the tests replace or fail by number.
    for (size_t i = 0; i < BALANCE_SHEETS.size(); ++i) {
        std::string csv = Bundled(BALANCE_SHEETS[i].fileName);
        // Sheet 6 is replaced as a whole, so its price rows have to be written out too. The money
        // is passed as text to let a test serve a fraction such as 750.5.
        if (i == 6) csv = "BASE PRICE,50\nPRICE COEFFICIENT,1.08\nSTART GAME MONEY," + startMoney + "\n";
        server.SetSheet(std::to_string(i), csv);
    }
}

TEST(StartupTest, OfflineNewGameStartsWithDefaults) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    auto s = game.State();
    EXPECT_EQ(s["scene"], "Game");
    EXPECT_EQ(s["money"], BundledBalanceInt("START GAME MONEY"));
    // Loaded means that the attempt is over, not that it worked: with no server it is true beside
    // a false connection and 0 keys, and the money comes from the bundled sheet.
    EXPECT_EQ(s["balance"]["loaded"], true);
    EXPECT_EQ(s["balance"]["connection"], false);
    EXPECT_EQ(s["balance"]["keys"], 0);
    auto units = s["saveData"]["allEntity"];
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0],
              (nlohmann::json{{"entityType", "Fighter"}, {"entityLevel", 1}, {"indexInMergeGrid", 0}}));
    EXPECT_EQ(units[1],
              (nlohmann::json{{"entityType", "Archer"}, {"entityLevel", 1}, {"indexInMergeGrid", 1}}));
    EXPECT_EQ(s["saveData"]["currentPlayerLevel"], 1);
    EXPECT_EQ(s["saveData"]["currentPlayerExperience"], 100);
    // The fallback of -1 would show a missing key, so the 1 proves that the start wrote the
    // setting.
    EXPECT_EQ(PreferenceStore::Instance().GetInt("sound", -1), 1);
    EXPECT_EQ(PreferenceStore::Instance().GetInt("vibration", -1), 1);
    EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "SaveData.dat"))
        << "nothing is written before the tutorial";
    // The connection indicator turned red.
    GameObject* indicator = game.engine().scenes().Find("ConnectionIndicator");
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetComponent<Image>()->color, Color::Red());
}

TEST(StartupTest, ANewGameCommitsItsFirstWritesOnceAndKeptMeansOnDisk) {
    GameHarness game;
    PreferenceStore& prefs = PreferenceStore::Instance();
    ASSERT_TRUE(game.WaitForGameScene());
    // Sound, vibration, the first two cards and the enemies' army: one wait for the disk.
    EXPECT_FALSE(prefs.InBatch());
    EXPECT_EQ(prefs.Commits(), 1);
    {
        // A second store opened on the same file sees what is on disk; the shared instance could
        // answer from memory.
        PreferenceStore reader;
        ASSERT_TRUE(reader.Open(game.dataDir() / PreferenceStore::FILE_NAME));
        EXPECT_EQ(reader.GetInt("sound", -1), 1);
        EXPECT_EQ(reader.GetInt("vibration", -1), 1);
    }

    // A write the protocol calls kept is on disk when it answers, even before the game scene
    // has ended the start's batch.
    GameHarness early;
    // No frames have been run on this harness, so the batch its start opened has not been ended
    // yet.
    ASSERT_TRUE(PreferenceStore::Instance().InBatch());
    EXPECT_EQ(early.session().Execute("pref-set tutorial_seen int 4"), "ok");
    PreferenceStore reader;
    ASSERT_TRUE(reader.Open(early.dataDir() / PreferenceStore::FILE_NAME));
    EXPECT_EQ(reader.GetInt("tutorial_seen"), 4);
}

TEST(StartupTest, NewGameAndKillRewardsComeFromTheBundledSheets) {
    // A copy of the bundled data whose tuning differs from the shipped sheets: the game must
    // follow the sheets, not values of its own.
    const std::filesystem::path bundled = MakeTestDataDir("vx-bundled");
    std::filesystem::copy(VANTRIX_SOURCE_DATA_DIR, bundled, std::filesystem::copy_options::recursive);
    // The temporary stream closes at the end of the statement, so the sheet is complete on disk
    // before the harness is built.
    auto rewrite = [&](const char* file, const std::string& csv) {
        std::ofstream(bundled / "balance" / file, std::ios::trunc) << csv;
    };
    rewrite("buy_entity.csv", "BASE PRICE,50\nPRICE COEFFICIENT,1.08\nSTART GAME MONEY,640\n");
    // Leaves out levels 2 to 9 on purpose: index 1 is checked below for what a missing level
    // gives.
    rewrite("gold.csv", "Level,Min,Max\nLVL1,77,88\nLVL10,900,999\n");
    rewrite("experience.csv", "Level,Min,Max\nLVL1,11,22\nLVL10,1900,1999\n");
    rewrite("player_level.csv", "BASE XP,120\nXP COEFFICIENT,1.5\n");
    {
        GameHarness::Options options;
        // Points the game at the copy before it starts; a later change would come after the sheets
        // were read.
        options.configure = [&](GameSettings& settings) { settings.bundledDataDir = bundled.string(); };
        GameHarness game(options);
        ASSERT_TRUE(game.WaitForGameScene());
        EXPECT_EQ(game.State()["money"], 640);
        GameController* controller = GameController::Instante;
        ASSERT_NE(controller, nullptr);
        // The arrays count from 0 and the sheets from 1: LVL1's minimum 77 is at index 0, LVL10's
        // maximum 999 at index 9.
        EXPECT_EQ(controller->moneyMin[0], 77);
        EXPECT_EQ(controller->moneyMax[0], 88);
        EXPECT_EQ(controller->moneyMax[9], 999);
        EXPECT_EQ(controller->experienceMin[0], 11);
        EXPECT_EQ(controller->experienceMax[9], 1999);
        EXPECT_EQ(controller->moneyMin[1], 0) << "a level the sheets leave out pays nothing";
        ASSERT_NE(controller->playerLevelController, nullptr);
        EXPECT_EQ(controller->playerLevelController->_baseExperience, 120);
        EXPECT_FLOAT_EQ(controller->playerLevelController->_levelCoefficient, 1.5f);
    }
    std::filesystem::remove_all(bundled);
}

TEST(StartupTest, DownloadedStartMoneyIsRoundedHalfToEven) {
    // The two halves together settle the rule: 750.5 goes down to 750 and 751.5 up to 752.
    // Rounding halves up would give 751 for the first, cutting the fraction off 751 for the
    // second.
    for (auto [text, money] : {std::pair{"750.5", 750}, std::pair{"751.5", 752}}) {
        LoopbackServer server;
        ServeSheets(server, text);
        GameHarness game({server.BaseUrl(), 1, {}});
        ASSERT_TRUE(game.WaitForGameScene());
        auto s = game.State();
        EXPECT_EQ(s["money"], money) << text;
        EXPECT_EQ(s["balance"]["connection"], true);
        EXPECT_GT(s["balance"]["keys"].get<int>(), 100);
        // Sheets were fetched one after the other, in order, at the published path form.
        auto targets = server.RequestedTargets();
        // Stops the test here on another count, since the loop reads nine entries. Exactly nine
        // also means that no sheet was asked for twice.
        ASSERT_EQ(targets.size(), 9u);
        for (size_t i = 0; i < 9; ++i)
            EXPECT_EQ(targets[i], "/pub?gid=" + std::to_string(i) + "&single=true&output=csv");
    }
}

TEST(StartupTest, FailedThirdSheetLeavesFighterKeysAndDropsArcherKeys) {
    LoopbackServer server;
    ServeSheets(server, "600");
    // Ids count from 0, so "2" is the third sheet, the one the archer keys come from.
    server.FailSheet("2", 500);
    GameHarness game({server.BaseUrl(), 1, {}});
    ASSERT_TRUE(game.WaitForGameScene());
    DebugBalanceLoaded* loader = DebugBalanceLoaded::Instante;
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->isLoaded);
    // One failed sheet is enough to clear the connection flag, even though the others arrived.
    EXPECT_FALSE(loader->correctConnection);
    EXPECT_EQ(loader->data.count("FighterLVL1Health"), 1u);
    EXPECT_EQ(loader->data.count("ArcherLVL1Health"), 0u);
    EXPECT_EQ(loader->data.count("SKILL_ACTIVE_URL"), 0u);
    EXPECT_EQ(loader->data.count("RPG DAMAGE1"), 1u) << "the sheets after the failed one still load";
}

TEST(StartupTest, GarbageSheetDoesNotStopTheSequence) {
    LoopbackServer server;
    ServeSheets(server, "600");
    server.SetGarbage("0");
    GameHarness game({server.BaseUrl(), 1, {}});
    ASSERT_TRUE(game.WaitForGameScene());
    EXPECT_TRUE(DebugBalanceLoaded::Instante->isLoaded);
    // The server did answer, so unreadable content does not count as a lost connection, unlike the
    // error status in the test before.
    EXPECT_TRUE(DebugBalanceLoaded::Instante->correctConnection);
    // The 600 comes from sheet 6, so the sheets after the unreadable one were still taken in.
    EXPECT_EQ(game.State()["money"], 600);
}

TEST(StartupTest, BalanceReachesManagersBeforeTheSave) {
    LoopbackServer server;
    ServeSheets(server, "600");
    // Has to follow ServeSheets, which also fills id 5 and would put the bundled sheet back.
    server.SetSheet("5", "BASE XP,150\nXP COEFFICIENT,1.45\n");
    GameHarness game({server.BaseUrl(), 1, {}});
    ASSERT_TRUE(game.WaitForGameScene());
    // The save handler computes the thresholds from the base it holds: 150 only if the
    // balance broadcast went out first.
    EXPECT_EQ(GameController::Instante->playerLevelController->_experienceToPrevLevel, 150);
}

TEST(StartupTest, LoadingScreenHoldsAtNinetyNineUntilTheTableIsIn) {
    GameHarness game;  // no server: the downloads fail within the first frames
    // Looked up while the loading scene is up; the label belongs to that scene, so it is read
    // below only until the game scene takes over.
    Label* progress = game.engine().scenes().Find("ProgressText")->GetComponent<Label>();
    ASSERT_TRUE(game.RunUntil(
        [] { return DebugBalanceLoaded::Instante && DebugBalanceLoaded::Instante->isLoaded; }, 1));
    // Played as a download that is still running when the intro ends.
    DebugBalanceLoaded::Instante->isLoaded = false;
    std::vector<std::string> seen;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // Notes a text only when it differs from the last one, so seen holds the figures in
            // the order shown, without repeats, and ends with "99%".
            if (seen.empty() || seen.back() != progress->text) seen.push_back(progress->text);
            return progress->text == "99%";
        },
        10));
    // The size is unsigned: with a single entry, size() - 2 would wrap to a huge index.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), "0%");
    EXPECT_EQ(seen[seen.size() - 2], "90%") << "a held-back load reports 0.9";
    game.Frames(120);
    EXPECT_EQ(progress->text, "99%") << "no time limit while the table is not in";
    EXPECT_EQ(game.engine().scenes().activeScene()->name(), "Loading");

    DebugBalanceLoaded::Instante->isLoaded = true;
    game.Frames(2);
    EXPECT_EQ(progress->text, "100%");
    // One second of game time after "100%" the game scene takes over.
    game.Frames(57);
    EXPECT_EQ(game.engine().scenes().activeScene()->name(), "Loading");
    // The flag came back 59 frames ago and the loading scene still stands; these 4 make it 63. The
    // switch is thus held to about sixty frames, with a little room on both sides.
    game.Frames(4);
    EXPECT_EQ(game.engine().scenes().activeScene()->name(), "Game");
}

TEST(StartupTest, SavedGameIsLoadedAndDamagedSaveStartsANewGame) {
    std::filesystem::path dir = MakeTestDataDir("vantrix-startup");
    SaveData saved;
    saved.moneyCount = 4321;
    // One unit, where a new game has two, so the count tells a loaded save from a fresh start.
    saved.allEntity = {{EntityType::Archer, 3, 4}};
    ASSERT_TRUE(SaveFile::Write(dir / "SaveData.dat", saved));
    {
        GameHarness game({"", 1, dir});
        // Set before the start reaches its defaults, and to 0 because the default is 1: a start
        // that overwrote it would show.
        PreferenceStore::Instance().SetInt("sound", 0);
        ASSERT_TRUE(game.WaitForGameScene());
        auto s = game.State();
        EXPECT_EQ(s["money"], 4321);
        EXPECT_EQ(s["saveData"]["allEntity"].size(), 1u);
        EXPECT_EQ(PreferenceStore::Instance().GetInt("sound", -1), 0) << "an existing setting is kept";
    }
    // Overwrites the good save in the same folder with text that is no save, so the next start
    // meets a damaged file under the usual name.
    std::ofstream(dir / "SaveData.dat", std::ios::trunc) << "torn";
    {
        GameHarness game({"", 1, dir});
        ASSERT_TRUE(game.WaitForGameScene());
        EXPECT_EQ(game.State()["money"], BundledBalanceInt("START GAME MONEY"));
        // The damaged file is kept under another name while the new game goes on.
        EXPECT_TRUE(std::filesystem::exists(dir / "SaveData.dat.corrupt"));
    }
    std::filesystem::remove_all(dir);
}

TEST(StartupTest, NumbersNoGameMakesAreHeldInTheirRangesWhenASaveLoads) {
    // A save whose checksum is right but whose numbers were edited: nothing may wrap later.
    std::filesystem::path dir = MakeTestDataDir("vantrix-startup");
    SaveData saved;
    // The four numbers lie outside their ranges, three below and one above. On loading, the
    // negative ones become 0 and the level becomes MAX_PLAYER_LEVEL.
    saved.moneyCount = INT_MIN;
    saved.currentPlayerLevel = INT_MAX;
    saved.currentPlayerExperience = -5;
    saved.currentGlobalLevel = -3;
    saved.allEntity = {{EntityType::Fighter, 1, 0}};
    ASSERT_TRUE(SaveFile::Write(dir / "SaveData.dat", saved));
    {
        GameHarness game({"", 1, dir});
        ASSERT_TRUE(game.WaitForGameScene());
        auto s = game.State();
        EXPECT_EQ(s["money"], 0);
        EXPECT_EQ(s["player"]["level"], SavedValueLimits::MAX_PLAYER_LEVEL);
        EXPECT_EQ(s["player"]["experience"], 0);
        EXPECT_EQ(s["saveData"]["currentGlobalLevel"], 0);
        for (const char* field :
             {"moneyCount", "currentPlayerLevel", "currentPlayerExperience", "currentGlobalLevel"}) {
            const std::string said = std::string("[warning] Saved ") + field + " = ";
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether a line begins with the text. The value after the equals sign is left open.
            EXPECT_TRUE(std::any_of(
                s["log"].begin(), s["log"].end(),
                [&](const auto& line) { return line.template get<std::string>().rfind(said, 0) == 0; }))
                << field << " " << s["log"].dump();
        }
        // The most experience there is brings no level past the top, and no wrap.
        PlayerLevelController* player = GameController::Instante->playerLevelController;
        player->flyingOrbs = 1;
        player->CollectExperience(INT_MAX);
        EXPECT_EQ(player->currentLevel, SavedValueLimits::MAX_PLAYER_LEVEL);
        // The load held the experience at 0, so adding INT_MAX lands exactly on INT_MAX. At the
        // top level nothing of it is spent on a further level.
        EXPECT_EQ(player->currentExperience, INT_MAX);
    }
    std::filesystem::remove_all(dir);
}

TEST(StartupTest, ASaveThatCannotBeReadIsNeverOverwrittenAndThePlayerIsTold) {
    std::filesystem::path dir = MakeTestDataDir("vantrix-startup");
    // It exists, but no read of it succeeds (root reads past permissions; a folder stops anyone).
    std::filesystem::create_directory(dir / "SaveData.dat");
    // A file inside makes it possible to see at the end that the folder's content was left alone.
    std::ofstream(dir / "SaveData.dat" / "progress") << "the player's";
    {
        GameHarness game({"", 1, dir});
        ASSERT_TRUE(game.WaitForGameScene());
        auto s = game.State();
        EXPECT_EQ(s["money"], BundledBalanceInt("START GAME MONEY")) << "the game is playable";
        auto panels = s["panels"];
        // The player is told through a panel, and the log gets its own error line, which the loop
        // below looks for.
        EXPECT_NE(std::find(panels.begin(), panels.end(), "SaveBlockedInfo"), panels.end()) << panels.dump();
        bool logged = false;
        for (const auto& line : s["log"])
            logged = logged || line.get<std::string>().rfind("[error] Save file", 0) == 0;
        EXPECT_TRUE(logged) << s["log"].dump();
        // Past the tutorial every change would save: none reaches the disk.
        ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");
        // Tries both ways to a save, a direct request and a change on the board, and flushes
        // before the harness ends, so that a write would show in the checks below.
        SaveLoadManager::SaveData();
        ASSERT_EQ(game.Command("drag 0 1"), "ok");
        SaveLoadManager::FlushSaves();
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "SaveData.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir / "SaveData.dat" / "progress"));
    // No temporary copy was left, and the unreadable save was not moved aside as a damaged one is.
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.dat.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.dat.corrupt"));
    std::filesystem::remove_all(dir);
}

TEST(StartupTest, ASaveThatKeepsFailingIsLoggedOnceUntilOneSucceeds) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");
    // One ordinary save while nothing is in the way, so the failures below follow a success.
    SaveLoadManager::SaveData();
    SaveLoadManager::FlushSaves();
    // The temporary copy cannot be made where a folder of its name stands: every save fails.
    const std::filesystem::path blocker = game.dataDir() / "SaveData.dat.tmp";
    std::filesystem::create_directory(blocker);
    // Counts the log lines that begin with this text; the comparison adds 1 for a match and 0
    // otherwise.
    auto notSaved = [] {
        int n = 0;
        for (const std::string& m : Log::Messages()) n += m.rfind("Game data not saved", 0) == 0;
        return n;
    };
    // Lines logged earlier stay in the list, so the checks below compare differences from this
    // count.
    const int before = notSaved();
    for (int i = 0; i < 5; ++i) {
        SaveLoadManager::SaveData();
        // Flushed in each pass, so that the five requests become five failed attempts and not one
        // joined write.
        SaveLoadManager::FlushSaves();
        game.Frames(1);
    }
    EXPECT_EQ(notSaved() - before, 1) << "one line for five failed saves";
    std::filesystem::remove(blocker);
    // With the folder gone this save succeeds, which makes the next failure news again. The folder
    // then returns to cause it.
    SaveLoadManager::SaveData();
    SaveLoadManager::FlushSaves();
    std::filesystem::create_directory(blocker);
    SaveLoadManager::SaveData();
    SaveLoadManager::FlushSaves();
    // Counted from the same start: one line for the five failures and one for the failure after
    // the success.
    EXPECT_EQ(notSaved() - before, 2) << "a new failure after a success is told again";
    std::filesystem::remove(blocker);
}

TEST(StartupTest, GameSceneWithoutLoaderBroadcastsNothing) {
    // Started straight into the game scene: no downloader, so no balance broadcast and no colour.
    GameHarness game;
    game.engine().scenes().LoadScene("Game");
    game.Frames(3);
    GameObject* indicator = game.engine().scenes().Find("ConnectionIndicator");
    // White is the colour without a broadcast; after failed downloads the same image is red, as
    // the offline start shows.
    EXPECT_EQ(indicator->GetComponent<Image>()->color, Color::White());
    EXPECT_EQ(game.State()["money"], BundledBalanceInt("START GAME MONEY"));
}

}  // namespace
}  // namespace vx
