#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "fixtures/GameHarness.h"
#include "game/core/BattleState.h"

namespace vx {
namespace {

// The notice on screen now ("" when none shows).
std::string Notice(GameHarness& game) {
    GameObject* panel = game.engine().scenes().activeScene()->Find("ShareNotice");
    if (!panel || !panel->activeInHierarchy()) return "";
    return panel->transform->Find("Text")->gameObject->GetComponent<Label>()->text;
}

// A store page the game has no address for is said so on screen, and a page that opens is not.
TEST(RefusalNoticeTest, StorePagesWithoutAnAddressSaySo) {
    {
        GameHarness::Options options;
        options.configure = [](GameSettings& s) { s.storeBaseUrl.clear(); };
        GameHarness game(options);
        game.Command("pref-set first_tutorial int 1");
        ASSERT_TRUE(game.WaitForGameScene());
        ASSERT_EQ(game.Command("press SettingsButton"), "ok");
        for (const char* button : {"RateButton", "MoreGamesButton"}) {
            game.Command("wait 3");  // the previous notice is gone
            ASSERT_EQ(Notice(game), "");
            ASSERT_EQ(game.Command(std::string("press ") + button), "ok");
            EXPECT_EQ(Notice(game), "Store page not available") << button;
        }
    }

    GameHarness::Options withStore;
    withStore.configure = [](GameSettings& s) { s.storeBaseUrl = "https://store.example"; };
    GameHarness other(withStore);
    other.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(other.WaitForGameScene());
    ASSERT_EQ(other.Command("press SettingsButton"), "ok");
    ASSERT_EQ(other.Command("press RateButton"), "ok");
    EXPECT_EQ(Notice(other), "");
}

bool PanelShown(const nlohmann::json& state, const std::string& name) {
    for (const auto& panel : state["panels"])
        if (panel == name) return true;
    return false;
}

// On the first level of the game the shop offers no video: a purchase the gold does not pay
// for says so (from the second level on the button turns into the video offer instead).
TEST(RefusalNoticeTest, AnUnaffordableBuyOnTheFirstLevelSaysSo) {
    GameHarness game;
    game.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(game.WaitForGameScene());
    ASSERT_EQ(game.State()["level"]["global"], 0);
    EXPECT_FALSE(PanelShown(game.State(), "NotEnoughGoldInfo"));
    BattleState::Instante->wallet.Restore(10);
    game.Frames(1);
    ASSERT_EQ(game.State()["shop"][0]["state"], "unactive");
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    const nlohmann::json state = game.State();
    EXPECT_TRUE(PanelShown(state, "NotEnoughGoldInfo"));
    EXPECT_EQ(state["board"].size(), 2u);  // nothing bought
    EXPECT_EQ(state["money"], 10);
}

// MODES waits for the third level of a chapter to show its background; no press on it before
// then goes unanswered: the tutorial repeats its line, afterwards the modes panel opens.
TEST(RefusalNoticeTest, MODESBeforeItsLevelIsNeverSilent) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    ASSERT_EQ(game.State()["tutorial"], 0);
    game.Command("wait 7");  // the step's line has gone
    GameObject* line = game.engine().scenes().activeScene()->Find("TutorialLine");
    ASSERT_NE(line, nullptr);
    ASSERT_FALSE(line->activeInHierarchy());
    EXPECT_NE(game.Command("press GameModesButton"), "ok");  // locked by the tutorial
    game.Frames(1);
    EXPECT_TRUE(line->activeInHierarchy());

    GameHarness after;
    after.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(after.WaitForGameScene());
    ASSERT_EQ(after.State()["level"]["level"], 0);
    ASSERT_EQ(after.Command("press GameModesButton"), "ok");
    EXPECT_TRUE(PanelShown(after.State(), "GameModesPanel"));
}

}  // namespace
}  // namespace vx
