#include <gtest/gtest.h>

#include <string>

#include "fixtures/BundledBalance.h"
#include "fixtures/GameHarness.h"
#include "fixtures/KeyPlayScript.h"
#include "game/battle/GameController.h"

namespace vx {
namespace {

std::string Key(const std::string& name) {
    return "key " + name;
}

// A new game from the tutorial to the second purchase with keys alone, headless: the keys go
// straight into the game's input, as the window's keyboard events do.
TEST(KeyboardPlayTest, ANewGameIsPlayedWithKeysAlone) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    // Gold for the script's purchase after the first fight, whatever the bundled start gold.
    GameController::Instante->wallet.Restore(600);
    for (const std::string& line : KeyPlayScript(&Key)) {
        const std::string answer = game.Command(line);
        ASSERT_EQ(answer, "ok") << line << "\n" << game.State().dump();
    }
    const nlohmann::json s = game.State();
    EXPECT_EQ(s["level"]["global"], 1) << "the first fight was won and left with NEXT";
    EXPECT_EQ(s["board"].size(), 3u);
}

// The focus reaches only what a click could: an open panel's backdrop hides the lobby, the back
// key closes the panel, and a text field keeps Return and Backspace for itself.
TEST(KeyboardPlayTest, FocusStaysOnTheTopPanelAndTheBackKeyClosesIt) {
    GameHarness game;
    ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");
    ASSERT_EQ(game.Command("wait-for scene Game 30"), "ok");
    ASSERT_EQ(game.Command("key tab"), "ok");
    ASSERT_EQ(game.State()["keys"]["focus"], "SettingsButton");
    ASSERT_EQ(game.Command("key enter"), "ok");
    ASSERT_EQ(game.Command("wait-for panels.1 SettingsPanel 2"), "ok");
    // Around the settings window and back: nothing of the lobby under it comes into focus.
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(game.Command("key tab"), "ok");
        const std::string focus = game.State()["keys"]["focus"];
        EXPECT_TRUE(focus == "SoundToggle" || focus == "VibrationToggle" || focus == "ShareButton" ||
                    focus == "RateButton" || focus == "MoreGamesButton" || focus == "SettingsCloseButton")
            << focus << " is under the settings window";
    }
    ASSERT_EQ(game.Command("key backspace"), "ok");
    EXPECT_EQ(game.State()["panels"].size(), 1u) << game.State()["panels"].dump();
    // The focus comes back to the lobby's first button.
    EXPECT_EQ(game.State()["keys"]["focus"], "SettingsButton");
}

// The board cursor reaches the recycle slot beside the cells: a unit carried there and dropped
// leaves the board for its refund, as a drag onto the slot does.
TEST(KeyboardPlayTest, TheBoardCursorCarriesAUnitToTheRecycleSlot) {
    GameHarness game;
    ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");
    ASSERT_EQ(game.Command("wait-for scene Game 30"), "ok");
    const nlohmann::json before = game.State();
    ASSERT_FALSE(before["board"].empty());
    const int cell = before["board"][0]["cell"];
    const int gold = before["money"];
    ASSERT_EQ(game.Command("key right"), "ok");  // shows the cursor on cell 0
    ASSERT_EQ(game.Command("wait-for keys.cursor 0 1"), "ok");
    ASSERT_EQ(cell, 0);
    ASSERT_EQ(game.Command("key enter"), "ok");
    ASSERT_TRUE(game.State()["keys"]["carrying"].get<bool>());
    // Down past the front row: the slot is the target after the cells.
    const int slot = 15;
    for (int i = 0; i < 4 && game.State()["keys"]["cursor"] != slot; ++i)
        ASSERT_EQ(game.Command("key down"), "ok");
    ASSERT_EQ(game.State()["keys"]["cursor"], slot);
    const int refund = BundledBalanceInt("BASE PRICE") / 5;  // a fifth of a level-1 unit's price
    EXPECT_EQ(game.State()["recycle"]["refund"], refund) << "a level-1 unit's refund while it is carried";
    ASSERT_EQ(game.Command("key enter"), "ok");
    ASSERT_EQ(game.Command("wait 2"), "ok");
    const nlohmann::json after = game.State();
    EXPECT_EQ(after["board"].size(), before["board"].size() - 1);
    EXPECT_EQ(after["money"], gold + refund);
}

}  // namespace
}  // namespace vx
