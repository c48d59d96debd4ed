#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "fixtures/GameHarness.h"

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

}  // namespace
}  // namespace vx
