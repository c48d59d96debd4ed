/*
 * Checks how a bonus unit offer is paid out onto the board, and how a declined one is stored and
 * shown again. A payout runs through the panel's OnAdComplete, while ShowRewardEntity writes the
 * level to the preferences and fills the side button of that unit type. The panel and reward
 * pointers are null until BuildWithOffers has run, so each test calls it before using them. A
 * stored level has to be in the preferences before that call to come back in its button.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "game/board/BoardFixture.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/BonusEntityReward.h"
#include "game/progression/BonusEntityRewardButton.h"

namespace vx::testing {
namespace {

/// The board with the bonus offer panel and the two side buttons that keep declined offers.
class BonusOfferTest : public BoardFixture {
protected:
    void BuildWithOffers() {
        Build([this](Scene& s) {
            GameObject* hud = s.CreateObject("HUD", nullptr, true);
            GameObject* panelObj = s.CreateObject("BonusEntityPanel", hud->transform, true);
            panel = panelObj->AddComponent<BonusEntityPanel>();
            panelObj->SetActive(false);
            ui->bonusEntityPanel = panel;
            reward =
                s.CreateObject("BonusEntityReward", hud->transform, true)->AddComponent<BonusEntityReward>();
            auto side = [&](const char* name, EntityType type) {
                GameObject* go = s.CreateObject(name, hud->transform, true);
                auto* button = go->AddComponent<BonusEntityRewardButton>();
                button->type = type;
                button->img = go->AddComponent<Image>();
                return button;
            };
            reward->fighterButton = side("BonusFighterButton", EntityType::Fighter);
            reward->archerButton = side("BonusArcherButton", EntityType::Archer);
            // The lists count from 0 and the levels from 1, so level 5 has its sprite "f5" at
            // index 4.
            for (int lvl = 1; lvl <= 10; ++lvl) {
                reward->fighterSprites.push_back("f" + std::to_string(lvl));
                reward->archerSprites.push_back("a" + std::to_string(lvl));
            }
        });
        Frame();  // the side buttons start
    }
    /// The panel's offer was paid out for a unit of this type and level.
    void PayOut(EntityType type, int lvl) {
        // OnAdComplete takes no arguments, so the offer must be in the panel's fields first. The
        // panel is also made active, which lets a test see that the payout closes it.
        panel->entityType = type;
        panel->entityLevel = lvl;
        panel->gameObject->SetActive(true);
        panel->OnAdComplete();
    }
    // Counts active bodies by pool name instead of reading the grid, so a unit that stands on no
    // cell is counted too.
    int ActiveUnits() const {
        int n = 0;
        for (EntityType type : {EntityType::Fighter, EntityType::Archer})
            for (int lvl = 1; lvl <= 10; ++lvl) n += ActiveCount(EntityPoolName(type, lvl));
        return n;
    }

    BonusEntityPanel* panel = nullptr;
    BonusEntityReward* reward = nullptr;
};

TEST_F(BonusOfferTest, APayoutDuringADropWaitsForItAndLosesNoUnit) {
    BuildWithOffers();
    Entity* dragged = Put(EntityType::Fighter, 3, 0);
    // The drop moves the unit onto cell 1, the first free cell, which stays empty while the
    // drop animates; the payout arrives just then.
    const Vector2 from = ScreenOfCell(0), to = ScreenOfCell(1);
    // Press, move and release each get a frame of their own, so the board sees a whole drag.
    Frame([&] { Input::PressTouch(0, from); });
    Frame([&] { Input::MoveTouch(0, to); });
    Frame([&] { Input::ReleaseTouch(0, to); });
    // Proves that the drop is still running; otherwise the payout below would not overlap it.
    ASSERT_FALSE(grid->canMove);
    PayOut(EntityType::Archer, 2);
    EXPECT_FALSE(panel->gameObject->activeSelf());
    Run(0.4);
    EXPECT_EQ(Unit(1), dragged);
    ASSERT_NE(Unit(0), nullptr) << "the bonus unit lands on the cell the drop freed";
    EXPECT_EQ(Unit(0)->entityType, EntityType::Archer);
    EXPECT_EQ(Unit(0)->entityLevel, 2);
    // The two are the dragged fighter and the bonus archer.
    EXPECT_EQ(ActiveUnits(), 2) << "no body is left standing on no cell";
}

TEST_F(BonusOfferTest, APayoutOnAFullBoardPlacesNothingButConsumesTheOffer) {
    BuildWithOffers();
    // Fills cells 0 to 14 with level 1 units, so any active FighterLVL4 could only come from the
    // payout.
    for (int i = 0; i < 15; ++i) Put(EntityType::Fighter, 1, i);
    // Stores the offer first, so that the missing key and hidden button below show the payout used
    // it up.
    reward->ShowRewardEntity(EntityType::Fighter, 4);
    PayOut(EntityType::Fighter, 4);
    EXPECT_TRUE(Logged("No empty cells to add: FighterLVL4"));
    EXPECT_EQ(ActiveCount("FighterLVL4"), 0);
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("RewardEntity_Fighter"));
    EXPECT_FALSE(reward->fighterButton->gameObject->activeSelf());
}

TEST_F(BonusOfferTest, AStoredOfferComesBackInItsSideButtonAndOnlyTheLatestIsKept) {
    struct Case {
        int stored;
        bool shown;
        const char* sprite;
    };
    // Levels 2 and 10 have a sprite; 0 and 11 lie just outside the range 1 to 10.
    for (const Case& c :
         {Case{2, true, "f2"}, Case{10, true, "f10"}, Case{0, false, ""}, Case{11, false, ""}}) {
        SCOPED_TRACE(c.stored);
        PreferenceStore::Instance().SetInt("RewardEntity_Fighter", c.stored);
        BuildWithOffers();
        // Read again for each case, because every build makes new buttons.
        BonusEntityRewardButton* button = reward->fighterButton;
        EXPECT_EQ(button->gameObject->activeSelf(), c.shown);
        EXPECT_FALSE(reward->archerButton->gameObject->activeSelf());
        if (c.shown) {
            EXPECT_EQ(button->level, c.stored);
            EXPECT_EQ(button->img->sprite, c.sprite);
        } else {
            EXPECT_FALSE(PreferenceStore::Instance().HasKey("RewardEntity_Fighter"))
                << "no unit level: dropped";
        }
    }
    // Two declined fighter offers: the button keeps the later one.
    reward->ShowRewardEntity(EntityType::Fighter, 3);
    // The last case, 11, left no key behind, so the 5 read back can only come from these two
    // calls.
    reward->ShowRewardEntity(EntityType::Fighter, 5);
    EXPECT_EQ(PreferenceStore::Instance().GetInt("RewardEntity_Fighter", 0), 5);
    EXPECT_EQ(reward->fighterButton->level, 5);
    EXPECT_EQ(reward->fighterButton->img->sprite, "f5");
}

}  // namespace
}  // namespace vx::testing
