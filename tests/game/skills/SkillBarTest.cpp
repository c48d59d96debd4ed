#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/battle/UIController.h"
#include "game/skills/SkillsFixture.h"

namespace vx::testing {
namespace {

class SkillBarTest : public SkillsFixture {
protected:
    void SetUp() override {
        SkillsFixture::SetUp();
        Build();
        Armies(1, 1);
        // The bar as a fight shows it.
        ui->inGamePanel->SetActive(true);
        ui->skillButtons->SetActive(true);
    }
    /// Seconds of fight until the button is ready again after a use.
    double ReadyAfterUse(SkillButton* button) {
        game->gameState = GameState::Fight;
        EXPECT_TRUE(button->canUse);
        EXPECT_TRUE(Click(button));
        EXPECT_FALSE(button->canUse);
        EXPECT_FLOAT_EQ(button->cooldownImg->fillAmount, 1);
        const double start = Time::time();
        EXPECT_TRUE(RunUntil([&] { return button->canUse; }, 20));
        return Time::time() - start;
    }
};

TEST_F(SkillBarTest, CooldownCountsFightTimeLessTheReduction) {
    Own({Active(SkillType::Active_ChainLighting)});  // cooldown 10
    SkillButton* button = skills->allSkillButtons[0];
    skills->ResetCooldown();
    // Without the reduction passive the controller still answers 1: ready after 9 s.
    game->gameState = GameState::Fight;
    ASSERT_TRUE(Click(button));
    Run(4.5);
    EXPECT_NEAR(button->cooldownImg->fillAmount, 1 - 4.5 / 9, 0.01);
    EXPECT_FALSE(button->canUse);
    ASSERT_TRUE(RunUntil([&] { return button->canUse; }, 10));
    EXPECT_NEAR(button->skill->currentCooldownTime, 9, 0.02);
    EXPECT_LE(button->cooldownImg->fillAmount, 0.0f);
    EXPECT_EQ(button->iconImg->sprite, button->skill->icon);

    Own({Active(SkillType::Active_ChainLighting),
         Passive(SkillType::Passive_CooldownReduction, 2)});  // 3 s off
    skills->ResetCooldown();
    EXPECT_NEAR(ReadyAfterUse(skills->allSkillButtons[0]), 7, 0.05);

    // A downloaded reduction as long as the cooldown itself still leaves the skill usable: the
    // bar and the state dump count down against the shortest cooldown instead.
    SkillActive* chain = skills->GetActiveSkill(SkillType::Active_ChainLighting);
    chain->cooldownTime = 3;  // less than the 3 s taken off
    skills->ResetCooldown();
    EXPECT_NEAR(ReadyAfterUse(skills->allSkillButtons[0]), SkillActive::MIN_COOLDOWN, 0.05);
    EXPECT_FLOAT_EQ(skills->CooldownLeft(chain), 0);
}

TEST_F(SkillBarTest, CooldownStandsStillOutsideFightsAndEveryFightStartsReady) {
    Own({Active(SkillType::Active_FrostBreath)});
    SkillButton* button = skills->allSkillButtons[0];
    skills->ResetCooldown();
    game->gameState = GameState::Fight;
    ASSERT_TRUE(Click(button));
    EXPECT_EQ(button->iconImg->sprite, button->skill->unactiveIcon);
    Run(1);
    Click(button);  // pressed again while cooling: nothing happens
    EXPECT_NEAR(button->skill->currentCooldownTime, 1, 0.02);
    EXPECT_EQ(skills->effects.RunningCount(), 1) << "only the first press slowed anyone";
    button->skill->currentCooldownTime = 0;
    game->gameState = GameState::Result;
    Run(2);
    game->gameState = GameState::Lobby;
    Run(10);
    EXPECT_FLOAT_EQ(button->skill->currentCooldownTime, 0);
    EXPECT_FALSE(button->canUse);

    skills->ResetCooldown();  // the next fight begins
    EXPECT_TRUE(button->canUse);
    EXPECT_FLOAT_EQ(button->cooldownImg->fillAmount, 0);
    EXPECT_TRUE(button->activeTab->activeSelf());
    EXPECT_FALSE(button->unactiveTab->activeSelf());
}

TEST_F(SkillBarTest, StarsShowTheFirstLevelAndCardPipsTheNextOne) {
    playerLevel->recievedNewLevels = 1;
    skills->ReceiveNewLevel();
    skills->AddActiveSkill(SkillType::Active_Heal, false, Card(0), false);
    SkillButton* button = skills->allSkillButtons[0];
    auto filled = [&] {
        int n = 0, shown = 0;
        for (Image* star : button->levelStars) {
            shown += star->gameObject->activeSelf() ? 1 : 0;
            n += star->gameObject->activeSelf() && star->sprite == button->fillStar ? 1 : 0;
        }
        EXPECT_EQ(shown, 3) << "one star per level of the skill";
        return n;
    };
    EXPECT_EQ(filled(), 1);
    skills->AddActiveSkill(SkillType::Active_Heal, false, Card(1), false);
    EXPECT_EQ(button->skill->currentLevel, 2);
    EXPECT_EQ(filled(), 1) << "the button keeps the stars it got when the skill was first owned";

    // A card lights the level the skill will have once taken.
    auto lit = [&](const Skill* skill) {
        Card(2)->Initialize(skill);
        int n = 0;
        for (Image* pip : Card(2)->levelSprites)
            n += pip->gameObject->activeSelf() && pip->sprite == Card(2)->activeLevelSprite ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(button->skill), 3);
    EXPECT_EQ(lit(skills->activeSkills[0]), 1);  // not owned yet
    EXPECT_TRUE(Card(2)->activeNameTab->activeSelf());
    EXPECT_FALSE(Card(2)->passiveNameTab->activeSelf());

    // A skill restored from a save shows the level it was saved at.
    Own({Active(SkillType::Active_Heal, 2)});
    button = skills->allSkillButtons[0];
    EXPECT_EQ(filled(), 2);
}

}  // namespace
}  // namespace vx::testing
