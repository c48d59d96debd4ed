/*
 * Walks the first-game tutorial from purchase through merge to fight, and checks how it locks
 * buttons, shows hands and holds back saving; one more test covers the fight button's blinking.
 * Steps run 0, 1, 2, and -1 means no tutorial is running. The tests call NextStep where the
 * purchase or the fight would, while a merge on the board moves the step on by itself. To skip the
 * tutorial, first_tutorial must be set before the scene is built.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Button.h"
#include "game/board/BoardFixture.h"
#include "game/board/StartFightButton.h"
#include "game/board/TutorialController.h"
#include "game/board/TutorialMergeHand.h"
#include "game/scenes/UiMotion.h"
#include "game/session/SaveLoadManager.h"

namespace vx::testing {
namespace {

// Leaves building to each test, so that preferences can be set before the scene exists and a test
// can choose a board with or without the tutorial.
class TutorialTest : public BoardFixture {
protected:
    void BuildWithTutorial() {
        Build([this](Scene& s) {
            GameObject* hud = s.CreateObject("HUD", nullptr, true);
            auto button = [&](const char* name) {
                return s.CreateObject(name, hud->transform, true)->AddComponent<Button>();
            };
            // The hands start inactive, so one found active later was switched on by the tutorial.
            auto hidden = [&](const char* name) {
                GameObject* go = s.CreateObject(name, hud->transform, true);
                go->SetActive(false);
                return go;
            };
            // The references are wired by hand before the first frame, in which the tutorial
            // starts and already uses them.
            tutorial = s.CreateObject("Tutorial")->AddComponent<TutorialController>();
            tutorial->_buyFighterHand = hidden("BuyFighterHand");
            tutorial->_startFightHand = hidden("StartFightHand");
            GameObject* handObj = hidden("MergeHand");
            hand = handObj->AddComponent<TutorialMergeHand>();
            tutorial->mergeHand = hand;
            tutorial->_startFightBtn = button("FightButton");
            tutorial->_collectionBtn = button("CollectionButton");
            tutorial->_settingsBtn = button("SettingsButton");
            tutorial->_buyFighterBtn = button("BuyFighterButton");
            tutorial->_buyArcherBtn = button("BuyArcherButton");
        });
        Frame();  // the tutorial starts
    }
    // The arguments are five plain bools in a fixed order: fight, cards, settings, buy fighter,
    // buy archer.
    void ExpectInteractable(bool fight, bool cards, bool settings, bool buyFighter, bool buyArcher) const {
        EXPECT_EQ(tutorial->_startFightBtn->interactable, fight);
        EXPECT_EQ(tutorial->_collectionBtn->interactable, cards);
        EXPECT_EQ(tutorial->_settingsBtn->interactable, settings);
        EXPECT_EQ(tutorial->_buyFighterBtn->interactable, buyFighter);
        EXPECT_EQ(tutorial->_buyArcherBtn->interactable, buyArcher);
    }
    // The hand lives in screen space and units in the world, so a unit's position is projected
    // through the camera before the two are compared.
    Vector3 HandTarget(const Entity* e) const { return cam->WorldToScreenPoint(e->transform->position()); }
    // Occupies cells 0 and 1, so the next unit added without a chosen cell lands on 2.
    static SaveData NewGame() {
        SaveData data;
        data.allEntity = {{EntityType::Fighter, 1, 0}, {EntityType::Archer, 1, 1}};
        return data;
    }
    bool SaveExists() const {
        // Completes any write still waiting, so that the check sees the file if a save was
        // requested.
        SaveFile::Flush();
        return std::filesystem::exists(GameEnvironment::SaveFilePath());
    }

    // Both stay null until BuildWithTutorial has run; the scene's objects hold the components.
    TutorialController* tutorial = nullptr;
    TutorialMergeHand* hand = nullptr;
};

TEST_F(TutorialTest, ANewPlayerIsWalkedFromPurchaseToMergeToFight) {
    BuildWithTutorial();
    EXPECT_EQ(tutorial->GetCurrentStep(), 0);
    EXPECT_TRUE(tutorial->_buyFighterHand->activeSelf());
    // At the first step buying a fighter is the one thing the player can do.
    ExpectInteractable(false, false, false, true, false);

    SaveLoadManager::onLoaded().Invoke(NewGame());
    EXPECT_EQ(hand->firstEntity, Unit(0)) << "the fighter on cell 0 is where the drag starts";

    // The purchase advances the step before its unit lands.
    tutorial->NextStep();
    EXPECT_EQ(tutorial->GetCurrentStep(), 1);
    EXPECT_FALSE(tutorial->_buyFighterHand->activeSelf());
    EXPECT_TRUE(hand->gameObject->activeSelf());
    // During the merge step the five buttons are locked, which leaves the drag as the way forward.
    ExpectInteractable(false, false, false, false, false);
    grid->AddEntity(EntityType::Fighter, 1, true, -1, true);
    ASSERT_EQ(hand->secondEntity, Unit(2));
    EXPECT_EQ(hand->transform->position(), HandTarget(Unit(0))) << "the hand starts on the first unit";

    // The hand slides toward the bought unit at its speed and starts over once there.
    const Vector3 start = hand->transform->position();
    Frame();
    // One frame moves the hand by its speed times the frame time, so it glides instead of jumping
    // to the target.
    EXPECT_NEAR(Vector3::Distance(start, hand->transform->position()), hand->speed * DT, 0.01f);
    bool restarted = false;
    // The limit of 120 frames turns a hand that never restarts into a failure instead of an
    // endless loop.
    for (int i = 0; i < 120 && !restarted; ++i) {
        Frame();
        restarted = hand->transform->position() == start;
    }
    EXPECT_TRUE(restarted);

    // Drags the bought fighter onto the first one: 1 + 1 gives level 2, and the merge alone takes
    // the step from 1 to 2.
    DragCells(2, 0);
    EXPECT_EQ(Unit(0)->entityLevel, 2);
    EXPECT_EQ(tutorial->GetCurrentStep(), 2);
    EXPECT_TRUE(tutorial->_startFightHand->activeSelf());
    EXPECT_FALSE(hand->gameObject->activeSelf());
    ExpectInteractable(true, true, true, true, true);
    EXPECT_FALSE(SaveExists()) << "nothing is saved during the tutorial";

    // The fight starts: the tutorial is over for good and saving begins.
    tutorial->NextStep();
    EXPECT_FALSE(tutorial->_startFightHand->activeSelf());
    EXPECT_EQ(PreferenceStore::Instance().GetInt("first_tutorial", 0), 1);
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    // A plain move to an empty cell is enough to save now that the preference is set.
    DragCells(0, 5);
    EXPECT_TRUE(SaveExists());
}

// Merges two archers that the hand does not point at: the step must end on any merge, not just the
// suggested one.
TEST_F(TutorialTest, AnyMergeEndsTheMergeStep) {
    BuildWithTutorial();
    SaveLoadManager::onLoaded().Invoke(NewGame());
    tutorial->NextStep();
    Put(EntityType::Archer, 3, 7);
    Put(EntityType::Archer, 3, 9);
    DragCells(7, 9);
    EXPECT_EQ(Unit(9)->entityLevel, 4);
    EXPECT_EQ(tutorial->GetCurrentStep(), 2);
}

// The limit is exclusive: 199 blinks, 200 does not.
TEST_F(TutorialTest, TheFightButtonBlinksBelow200GoldInEveryGame) {
    PreferenceStore::Instance().SetInt("first_tutorial", 1);
    StartFightButton* button = nullptr;
    Build([&](Scene& s) {
        GameObject* go = s.CreateObject("FightButton", nullptr, true);
        go->AddComponent<Animator>()->controller = UiAttentionController();
        button = go->AddComponent<StartFightButton>();
    });
    // Back and forth: a trigger left over from the last change must not undo the next one.
    for (int money : {199, 200, 199, 5000, 0}) {
        game->wallet.Restore(money);
        // Gives the animator a few frames to take the transition before its state is read.
        Run(0.1);
        EXPECT_EQ(button->anim->CurrentStateName(), money < 200 ? "Blink" : "Idle") << money;
    }
}

// With the preference set before building, the buttons stay usable, and neither loading nor buying
// hands a unit to the merge hand.
TEST_F(TutorialTest, APassedTutorialChangesNothing) {
    PreferenceStore::Instance().SetInt("first_tutorial", 1);
    BuildWithTutorial();
    EXPECT_EQ(tutorial->GetCurrentStep(), -1);
    EXPECT_FALSE(tutorial->_buyFighterHand->activeSelf());
    ExpectInteractable(true, true, true, true, true);
    SaveLoadManager::onLoaded().Invoke(NewGame());
    EXPECT_EQ(hand->firstEntity, nullptr);
    grid->AddEntity(EntityType::Fighter, 1, true, -1, true);
    EXPECT_EQ(hand->secondEntity, nullptr);
}

// No TutorialController exists in this scene, so loading, buying and merging must each cope
// without one.
TEST_F(TutorialTest, TheBoardWorksWithoutATutorial) {
    Build();
    SaveLoadManager::onLoaded().Invoke(NewGame());
    grid->AddEntity(EntityType::Fighter, 1, true, -1, true);
    DragCells(2, 0);
    EXPECT_EQ(Unit(0)->entityLevel, 2);
}

}  // namespace
}  // namespace vx::testing
