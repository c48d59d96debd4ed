/*
 * Plays the real game through GameHarness, steering it with text commands and reading the outcome
 * from the JSON that State() returns. One test points the game at a copy of the bundled data with
 * altered prices and follows a single purchase; the other tries the debug panel with debug mode
 * off and then on. Settings are changed after the harness exists but before WaitForGameScene,
 * because the scene has to be built with them in force.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/scene/GameObject.h"
#include "fixtures/GameHarness.h"
#include "fixtures/TestDataDir.h"
#include "game/battle/UIController.h"
#include "game/core/GameEnvironment.h"

namespace vx {
namespace {

// The bundled sheets with two of their values changed, in a folder of their own.
std::filesystem::path BundleWith(const std::string& folderName, const std::string& buyEntitySheet) {
    const std::filesystem::path dir = MakeTestDataDir(folderName);
    std::filesystem::copy(VANTRIX_SOURCE_DATA_DIR, dir / "data", std::filesystem::copy_options::recursive);
    // Replaces the copied sheet as a whole, so the text passed in must hold each row the test
    // relies on. The temporary stream closes at the end of this statement, which puts the file on
    // disk before the folder is handed back.
    std::ofstream(dir / "data" / "balance" / "buy_entity.csv", std::ios::trunc) << buyEntitySheet;
    return dir;
}

TEST(OfflineDefaultsTest, ANewGameOfflineUsesTheBundledStartMoneyAndPrices) {
    const std::filesystem::path dir =
        BundleWith("vx-bundle", "BASE PRICE,40\nPRICE COEFFICIENT,1.5\nSTART GAME MONEY,777\n");
    {
        // Lives in a block of its own so that the game is gone before remove_all deletes the
        // folder it was pointed at.
        GameHarness game;
        GameEnvironment::settings().bundledDataDir =
            (dir / "data").string();  // before the game scene is built
        ASSERT_TRUE(game.WaitForGameScene());
        auto s = game.State();
        EXPECT_EQ(s["money"], 777);
        EXPECT_EQ(s["shop"][0]["price"], 40);
        EXPECT_EQ(game.Command("press BuyFighterButton"), "ok");
        s = game.State();
        // 777 - 40: the purchase costs the price shown before the press, and the price rises only
        // for the next one.
        EXPECT_EQ(s["money"], 737);
        EXPECT_EQ(s["shop"][0]["price"], 90);  // 40 x 1.5^2
    }
    std::filesystem::remove_all(dir);
}

TEST(OfflineDefaultsTest, DebugPanelTakesTypedMoneyAndHasItsButtonsOnlyInDebugMode) {
    {
        GameHarness game;
        ASSERT_TRUE(game.WaitForGameScene());
        EXPECT_EQ(game.Command("text DebugMoneyInput 5"), "error: DebugMoneyInput is not active");
        EXPECT_EQ(game.Command("press ClearGridButton"), "error: ClearGridButton is not active");
    }
    GameHarness game;
    GameEnvironment::settings().debugMode = true;
    game.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(game.WaitForGameScene());
    EXPECT_EQ(game.Command("text DebugMoneyInput 12a34"), "ok");  // only digits get in
    EXPECT_EQ(game.Command("press DebugMoneyButton"), "ok");
    auto s = game.State();
    EXPECT_EQ(s["money"], 1234);
    EXPECT_EQ(s["moneyVisible"], 1234);
    EXPECT_EQ(game.Command("press ClearGridButton"), "ok");
    EXPECT_TRUE(game.State()["board"].empty());
    EXPECT_EQ(game.Command("press DebugAddEntityButton"), "ok");
    // The board was emptied just before, so the added unit lands in cell 0.
    EXPECT_EQ(game.State()["board"], nlohmann::json::parse(R"([{"cell":0,"type":"Fighter","level":5}])"));
    EXPECT_EQ(game.Command("press PrevLevelButton"), "ok");  // from the very first level: the last one before
    // Stepping back from chapter 0, level 0 wraps round to the end instead of going below zero.
    EXPECT_EQ(game.State()["level"]["chapter"], 2);
    EXPECT_EQ(game.State()["level"]["level"], 9);
    EXPECT_EQ(game.Command("text NoSuchField 1"), "error: no text field named NoSuchField");

    // The notices the shop and the wheel show go away by themselves.
    for (GameObject* notice : {UIController::Instante->noAdInfo, UIController::Instante->noEmptyCellsInfo}) {
        notice->SetActive(true);
        // Checks both ends: the notice must outlast these 60 frames, then hide without any press
        // before RunUntil gives up.
        game.Frames(60);
        EXPECT_TRUE(notice->activeSelf()) << notice->name << " stays to be read";
        EXPECT_TRUE(game.RunUntil([&] { return !notice->activeSelf(); }, 3)) << notice->name;
    }
}

}  // namespace
}  // namespace vx
