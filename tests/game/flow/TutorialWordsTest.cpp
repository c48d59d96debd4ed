#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "fixtures/GameHarness.h"
#include "game/board/TutorialController.h"

namespace vx {
namespace {

class TutorialWordsTest : public ::testing::Test {
protected:
    GameObject* Object(const std::string& name) { return game.engine().scenes().activeScene()->Find(name); }
    bool Shown(const std::string& name) {
        GameObject* go = Object(name);
        return go && go->activeInHierarchy();
    }
    std::string Line() {
        GameObject* line = Object("TutorialLine");
        Transform* text = line ? line->transform->Find("TutorialText") : nullptr;
        return text && line->activeInHierarchy() ? text->gameObject->GetComponent<Label>()->text : "";
    }
    GameHarness game;
};

// A new player reads what to do at each step; a press on a locked button says it again; no
// hand points at the lobby while the new card's view covers it.
TEST_F(TutorialWordsTest, EachStepHasItsLineAndTheHandWaitsForTheCardView) {
    ASSERT_TRUE(game.WaitForGameScene());
    game.Frames(2);
    ASSERT_EQ(game.State()["tutorial"], 0);
    EXPECT_EQ(Line(), "Buy a fighter");
    EXPECT_TRUE(Shown("BuyFighterHand"));

    // The line goes after a while; pressing the locked FIGHT brings it back.
    game.Command("wait " + std::to_string(TutorialController::LINE_SECONDS + 0.5f));
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(game.Command("press FightButton"), "error: FightButton is not interactable");
    game.Frames(1);
    EXPECT_EQ(Line(), "Buy a fighter");

    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    game.Frames(2);
    EXPECT_EQ(Line(), "Drag it onto the same fighter to merge");
    EXPECT_FALSE(Shown("BuyFighterHand"));
    EXPECT_TRUE(Shown("TutorialMergeHand"));

    ASSERT_EQ(game.Command("drag 2 0"), "ok");
    game.Frames(2);
    ASSERT_EQ(game.State()["tutorial"], 2);
    ASSERT_TRUE(Shown("CardInfoPanel")) << "the merged unit's new card is shown";
    EXPECT_FALSE(Shown("StartFightHand")) << "no hand under the card's view";
    EXPECT_EQ(Line(), "");
    ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
    game.Command("wait 1");
    EXPECT_FALSE(Shown("CardInfoPanel"));
    EXPECT_TRUE(Shown("StartFightHand"));
    EXPECT_EQ(Line(), "Start the fight!");
}

}  // namespace
}  // namespace vx
