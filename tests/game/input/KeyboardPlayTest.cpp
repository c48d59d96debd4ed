#include <gtest/gtest.h>

#include <string>

#include "fixtures/GameHarness.h"
#include "fixtures/KeyPlayScript.h"

namespace vx {
namespace {

std::string Key(const std::string& name) {
    return "key " + name;
}

// A new game from the tutorial to the second purchase with keys alone, headless: the keys go
// straight into the game's input, as the window's keyboard events do.
TEST(KeyboardPlayTest, ANewGameIsPlayedWithKeysAlone) {
    GameHarness game;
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

}  // namespace
}  // namespace vx
