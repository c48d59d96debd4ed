/*
 * Sends scripted command lines to a running game and checks the answers a script gets when a
 * command is malformed, impossible or blocked. Each test starts its own GameHarness, issues
 * commands as text and compares the reply with "ok", a JSON value or a message starting "error: ".
 * A reply alone is not taken as proof: the tests mostly read the state or the preference back
 * afterwards, to show that a refused command changed nothing. Several then remove the obstacle and
 * repeat the command, so a refusal must not leave the game stuck.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "fixtures/BundledBalance.h"
#include "fixtures/GameHarness.h"
#include "fixtures/LoopbackServer.h"
#include "game/scenes/SceneKit.h"

namespace vx {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(ProtocolRobustnessTest, WaitsThatAreNoLengthOfTimeAreRefused) {
    GameHarness game;
    // NaN compares false with every bound, so a plain "less than zero or above the limit" test
    // would let it through. It therefore stands here beside the infinities, the negatives and the
    // oversized counts.
    for (const char* line :
         {"wait nan", "wait -nan", "wait inf", "wait 1e300", "wait -1", "wait-for scene Game nan",
          "wait-for scene Game inf", "frames -1", "frames 5184001", "frames 99999999999"}) {
        const int before = game.State()["frame"];
        EXPECT_THAT(game.Command(line), StartsWith("error: ")) << line;
        // Equality also relies on State() itself advancing no frame.
        EXPECT_EQ(game.State()["frame"], before) << line << " ran frames";
    }
    EXPECT_EQ(game.Command("frames 2"), "ok");
    EXPECT_EQ(game.Command("wait 0.05"), "ok");
}

TEST(ProtocolRobustnessTest, InvalidUtf8NeverBreaksTheJsonAnswers) {
    // Garbage sheets put their bytes into warnings, and a script can store any bytes.
    LoopbackServer server;
    for (int i = 0; i < 9; ++i) server.SetGarbage(std::to_string(i));
    GameHarness game({server.BaseUrl(), 1, {}});
    ASSERT_TRUE(game.WaitForGameScene());

    const std::string state = game.Command("state");
    // With exceptions off, a parse failure yields a discarded value, so the assertion below can
    // print the offending answer instead of the test aborting on a throw.
    auto parsed = nlohmann::json::parse(state, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << state;
    EXPECT_EQ(parsed["scene"], "Game");
    EXPECT_EQ(parsed["money"], BundledBalanceInt("START GAME MONEY")) << "garbage contributes no keys";

    ASSERT_EQ(game.Command("pref-set name text bad \xFF\xFE bytes"), "ok");
    // Each invalid byte becomes its own U+FFFD, encoded EF BF BD: FF FE gives two of them, not one
    // for the pair. The outer quotes belong to the JSON string.
    EXPECT_EQ(game.Command("pref-get name"), "\"bad \xEF\xBF\xBD\xEF\xBF\xBD bytes\"");
    EXPECT_THAT(game.Command("wait-for scene \xFF 0"), HasSubstr("error: scene is \"Game\""));
    // Error answers echo what they were sent, as valid UTF-8.
    EXPECT_EQ(game.Command("press \xFF\xFE"
                           "Bad"),
              "error: no button named \xEF\xBF\xBD\xEF\xBF\xBD"
              "Bad");
    // Three kinds of bad UTF-8: C3 is a lead byte followed by a space instead of a continuation,
    // ED A0 80 encodes a surrogate, and F4 90 80 80 lies just past U+10FFFF.
    for (const char* line :
         {"wait-for scene \xFF 0", "touch \xC3 1 2", "frobnicate \xED\xA0\x80 \xF4\x90\x80\x80"}) {
        const std::string answer = game.Command(line);
        // By default dump() throws on a string that is not valid UTF-8, which makes it the
        // validity check here.
        EXPECT_NO_THROW((void)nlohmann::json(answer).dump()) << answer;
    }
}

TEST(ProtocolRobustnessTest, PrefWritesTheStoreRefusesAnswerAnError) {
    GameHarness game;
    ASSERT_EQ(game.Command("pref-set k int 1"), "ok");
    // Another program holding the write lock makes every write of ours fail (after the busy wait).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((game.dataDir() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THAT(game.Command("pref-set k int 2"), StartsWith("error: "));
    EXPECT_THAT(game.Command("pref-set t text hello"), StartsWith("error: "));
    EXPECT_THAT(game.Command("pref-delete k"), StartsWith("error: "));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Still 1 after the lock is gone: neither the refused write of 2 nor the refused delete may
    // show up later.
    EXPECT_EQ(game.Command("pref-get k"), "1");
    EXPECT_EQ(game.Command("pref-set k int 3"), "ok");
    EXPECT_EQ(game.Command("pref-get k"), "3");
}

TEST(ProtocolRobustnessTest, PressRefusesAButtonThatIsNotInteractable) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    GameObject* object = game.engine().scenes().Find("SettingsButton");
    ASSERT_NE(object, nullptr);
    Button* button = object->GetComponent<Button>();
    button->interactable = false;
    EXPECT_EQ(game.Command("press SettingsButton"), "error: SettingsButton is not interactable");
    auto panels = game.State()["panels"];
    EXPECT_EQ(std::count(panels.begin(), panels.end(), "SettingsPanel"), 0) << "the click did not happen";
    button->interactable = true;
    EXPECT_EQ(game.Command("press SettingsButton"), "ok");
    panels = game.State()["panels"];
    EXPECT_EQ(std::count(panels.begin(), panels.end(), "SettingsPanel"), 1);
}

// A press lands as a finger's would: a button under the new-card view (or a full-screen ad)
// cannot be reached, so scripts cannot get the game into states a player never could.
TEST(ProtocolRobustnessTest, PressRefusesAButtonUnderAnotherAndNamesTheOneOnTop) {
    GameHarness game;
    game.Command("pref-set first_tutorial int 1");  // past the tutorial, which holds the fight button
    ASSERT_TRUE(game.WaitForGameScene());
    Scene* scene = game.engine().scenes().activeScene();
    GameObject* fight = nullptr;
    // There is no break, so if several objects share the name, the last one is used.
    for (auto& o : scene->objects())
        if (o->name == "FightButton") fight = o.get();
    ASSERT_NE(fight, nullptr);
    // A button laid over the fight button's middle, later in the tree and so on top of it.
    bool coverClicked = false;
    // The handler keeps a reference to coverClicked, so the button must not be clicked once this
    // test body has ended.
    Button* cover = kit::MakeButton(*scene, fight->transform->parent(), "CoverButton", {540, 200}, {100, 60},
                                    "", Color::White(), [&] { coverClicked = true; });
    EXPECT_EQ(game.Command("press FightButton"), "error: FightButton is covered by CoverButton");
    EXPECT_EQ(game.State()["gameState"], "Lobby");
    EXPECT_FALSE(coverClicked) << "a refused press clicks nothing";
    // Aside, it covers nothing.
    cover->transform->SetLocalPosition(cover->transform->localPosition() + Vector3{400, 0, 0});
    EXPECT_EQ(game.Command("press FightButton"), "ok");
}

TEST(ProtocolRobustnessTest, PressRefusesAButtonUnderAnOverlay) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    // The purchase provides the second level-1 fighter that the drag below merges.
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    ASSERT_EQ(game.Command("drag 2 0"), "ok");  // the first level-2 fighter opens its new card
    // The card need not be open when the drag answers, so frames run until the panel is listed or
    // the limit of 5 is reached.
    ASSERT_TRUE(game.RunUntil(
        [&] { return game.State()["panels"].dump().find("CardInfoPanel") != std::string::npos; }, 5));
    EXPECT_THAT(game.Command("press FightButton"), StartsWith("error: FightButton is covered"));
    EXPECT_EQ(game.State()["gameState"], "Lobby") << "the click did not happen";
    // The card's own button lies on top and stays reachable; pressing it uncovers the fight
    // button.
    ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
    EXPECT_EQ(game.Command("press FightButton"), "ok");
    EXPECT_EQ(game.State()["gameState"], "Fight");
}

}  // namespace
}  // namespace vx
