#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/ads/MediationAds.h"
#include "game/battle/LevelController.h"
#include "game/core/GameEnvironment.h"
#include "game/core/SaveFile.h"
#include "game/session/SaveLoadManager.h"
#include "game/skills/FlyingSkill.h"
#include "game/skills/SkillsFixture.h"

namespace vx::testing {
namespace {

class SkillsControllerTest : public SkillsFixture {
protected:
    void SetUp() override {
        SkillsFixture::SetUp();
        Build();
    }
    SaveData OnDisk() {
        SaveLoadManager::FlushSaves();
        SaveData d;
        EXPECT_EQ(SaveFile::Read(GameEnvironment::SaveFilePath(), d), SaveFile::ReadStatus::Ok);
        return d;
    }
    /// Opens a level-up choice as the player level does.
    void LevelUp() {
        playerLevel->recievedNewLevels += 1;
        skills->ReceiveNewLevel();
    }
    std::set<SkillType> Offered() const {
        std::set<SkillType> out;
        for (size_t i = 0; i < 3; ++i)
            if (Shown(Card(i))) out.insert(Card(i)->skillType);
        return out;
    }
};

TEST_F(SkillsControllerTest, NotOwnedPassiveMultipliesByOne) {
    for (SkillType t : {SkillType::Passive_Armor, SkillType::Passive_GoldIncome, SkillType::Passive_HPBoost})
        EXPECT_FLOAT_EQ(skills->GetMultiplier(t), 1.0f);
    Own({Passive(SkillType::Passive_GoldIncome, 2)});
    EXPECT_FLOAT_EQ(skills->GetMultiplier(SkillType::Passive_GoldIncome), 3.0f);
    EXPECT_FLOAT_EQ(skills->GetMultiplier(SkillType::Passive_Armor), 1.0f);
}

TEST_F(SkillsControllerTest, OffersRespectTheCapsAndNeverRepeatASkill) {
    // Three actives owned, one of them at its top level; two passives owned.
    Own({Active(SkillType::Active_ChainLighting, 3), Active(SkillType::Active_Heal),
         Active(SkillType::Active_RPG), Passive(SkillType::Passive_Armor),
         Passive(SkillType::Passive_GoldIncome, 3)});
    const std::set<SkillType> allowed{SkillType::Active_Heal,
                                      SkillType::Active_RPG,
                                      SkillType::Passive_Armor,
                                      SkillType::Passive_AttackBoost,
                                      SkillType::Passive_CooldownReduction,
                                      SkillType::Passive_ExperienceBoost,
                                      SkillType::Passive_HPBoost};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Random::InitState(seed);
        std::vector<Skill*> offer = skills->GetNewSkills(3);
        ASSERT_EQ(offer.size(), 3u);
        std::set<SkillType> distinct;
        for (Skill* s : offer) {
            EXPECT_TRUE(allowed.count(s->skillType)) << ToString(s->skillType) << " seed " << seed;
            distinct.insert(s->skillType);
        }
        EXPECT_EQ(distinct.size(), 3u);
    }
}

TEST_F(SkillsControllerTest, WithTwoEligibleSkillsTheThirdCardIsHidden) {
    // Every active capped, the passives full with only two below their top level.
    Own({Active(SkillType::Active_ChainLighting, 3), Active(SkillType::Active_Heal, 3),
         Active(SkillType::Active_RPG, 3), Passive(SkillType::Passive_Armor, 3),
         Passive(SkillType::Passive_GoldIncome), Passive(SkillType::Passive_HPBoost, 2)});
    LevelUp();
    EXPECT_TRUE(skills->PickerOpen());
    EXPECT_EQ(Offered(), (std::set<SkillType>{SkillType::Passive_GoldIncome, SkillType::Passive_HPBoost}));
    EXPECT_FALSE(Shown(Card(2)));

    // Nothing left to offer: no picker, and the pending level is dropped.
    skills->NoThanks();
    Own({Active(SkillType::Active_ChainLighting, 3), Active(SkillType::Active_Heal, 3),
         Active(SkillType::Active_RPG, 3), Passive(SkillType::Passive_Armor, 3),
         Passive(SkillType::Passive_GoldIncome, 3), Passive(SkillType::Passive_HPBoost, 3)});
    playerLevel->recievedNewLevels = 0;
    LevelUp();
    EXPECT_FALSE(skills->PickerOpen());
    EXPECT_EQ(playerLevel->recievedNewLevels, 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SkillsControllerTest, TakingACardGrantsSavesAndReopensAsTheAdOffer) {
    LevelUp();
    ASSERT_TRUE(skills->PickerOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(skills->newLevelTitle->activeSelf());
    EXPECT_FALSE(skills->noThanksButton->activeSelf());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Card(i)->adButton->activeSelf()) << "a level-up choice is free";

    const SkillType taken = Card(1)->skillType;
    ASSERT_TRUE(Click(Card(1)));
    const bool active = Card(1)->activeType == SkillActiveType::Active;
    if (active) {
        ASSERT_NE(skills->GetActiveSkill(taken), nullptr);
        EXPECT_EQ(skills->GetActiveSkill(taken)->currentLevel, 1);
        EXPECT_TRUE(skills->allSkillButtons[0]->gameObject->activeSelf()) << "it got its button";
    } else {
        EXPECT_NE(skills->GetMultiplier(taken), 1.0f);
    }
    EXPECT_EQ(playerLevel->recievedNewLevels, 0);
    const SaveData saved = OnDisk();
    ASSERT_EQ(saved.activeSkills.size() + saved.passiveSkills.size(), 1u);
    EXPECT_EQ((active ? saved.activeSkills : saved.passiveSkills)[0].skillType, taken);

    // The ad offer: the taken card gone, the two others asking for a video, the decline shown.
    EXPECT_TRUE(skills->PickerOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(Shown(Card(1)));
    EXPECT_TRUE(Card(0)->adButton->activeSelf());
    EXPECT_TRUE(Card(2)->adButton->activeSelf());
    EXPECT_TRUE(skills->noThanksButton->activeSelf());
    EXPECT_FALSE(skills->newLevelTitle->activeSelf());
    // The row opened a gap where the middle card was, and closes it frame by frame.
    EXPECT_FLOAT_EQ(skills->horizontalLayoutGroup->spacing, 315);
    Run(0.2);
    EXPECT_LT(skills->horizontalLayoutGroup->spacing, 315);
    Run(1.0);
    EXPECT_FLOAT_EQ(skills->horizontalLayoutGroup->spacing, -200);

    skills->NoThanks();
    EXPECT_FALSE(skills->PickerOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SkillsControllerTest, ANewChoiceRightAfterADeclinedAdOfferKeepsItsRowApart) {
    LevelUp();
    ASSERT_TRUE(Click(Card(0)));
    skills->NoThanks();  // declined while the row is still sliding together
    LevelUp();
    Run(1);
    EXPECT_FLOAT_EQ(skills->horizontalLayoutGroup->spacing, 15);
    EXPECT_FLOAT_EQ(skills->horizontalLayoutGroup->paddingLeft, 0);
}

TEST_F(SkillsControllerTest, TwoPendingLevelsOpenTheNextChoiceBeforeTheAdOffer) {
    LevelUp();
    playerLevel->recievedNewLevels = 2;  // a second level-up arrived while the first was open
    ASSERT_TRUE(Click(Card(0)));
    EXPECT_EQ(playerLevel->recievedNewLevels, 1);
    EXPECT_TRUE(skills->PickerOpen());
    EXPECT_TRUE(skills->newLevelTitle->activeSelf()) << "a second free choice, not the ad offer";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(Card(i)));
        EXPECT_FALSE(Card(i)->adButton->activeSelf());
    }
    ASSERT_TRUE(Click(Card(2)));
    EXPECT_EQ(playerLevel->recievedNewLevels, 0);
    EXPECT_TRUE(skills->noThanksButton->activeSelf()) << "now the ad offer";
    EXPECT_FALSE(Shown(Card(2)));
}

TEST_F(SkillsControllerTest, ASecondClickOnTheSameCardFliesAnIconButGrantsNothing) {
    LevelUp();
    AddSkillButton* card = Card(0);
    const SkillType type = card->skillType;
    const bool passive = card->activeType == SkillActiveType::Passive;
    card->OnClick();
    card->OnClick();  // the same card, clicked again before it is hidden
    Skill* asset = nullptr;
    for (SkillActive* s : skills->activeSkills)
        if (s->skillType == type) asset = s;
    for (SkillPassive* s : skills->passiveSkills)
        if (s->skillType == type) asset = s;
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->currentLevel, 1);
    EXPECT_EQ(passive ? skills->currentPassiveSkills.size() : skills->currentActiveSkills.size(), 1u);
    EXPECT_EQ(ActiveOf("FlyingSkill"), 2);
}

TEST_F(SkillsControllerTest, AdCardAsksForAVideoAndItsPayoutGrantsAndCloses) {
    LevelUp();
    ASSERT_TRUE(Click(Card(0)));  // the free pick; the ad offer opens
    sdk.rewardedAvailable = true;
    AddSkillButton* adCard = Card(2);
    const SkillType wanted = adCard->skillType;
    const size_t ownedBefore = skills->currentActiveSkills.size() + skills->currentPassiveSkills.size();
    ASSERT_TRUE(Click(adCard));
    EXPECT_EQ(sdk.rewardedShows, 1);
    EXPECT_EQ(skills->currentActiveSkills.size() + skills->currentPassiveSkills.size(), ownedBefore)
        << "nothing before the video pays";
    EXPECT_TRUE(skills->PickerOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    sdk.events.rewarded.Invoke();
    sdk.events.rewardedClosed.Invoke();
    EXPECT_EQ(skills->currentActiveSkills.size() + skills->currentPassiveSkills.size(), ownedBefore + 1);
    bool found = skills->GetActiveSkill(wanted) != nullptr || skills->GetMultiplier(wanted) != 1.0f;
    EXPECT_TRUE(found) << ToString(wanted);
    EXPECT_FALSE(skills->PickerOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ActiveOf("FlyingSkill"), 2) << "the paid skill flies in too";
    // The pending count never drops below zero, so the next level-up still opens a choice.
    EXPECT_EQ(playerLevel->recievedNewLevels, 0);
    LevelUp();
    EXPECT_TRUE(skills->PickerOpen());
}

// Meteor and chain lightning owned, rocket taken as the free pick: the third active skill
// reaches the cap, so the ad offer that follows must not sell shield, which could never be
// used; a paid-out video for a skill beyond the cap grants nothing.
TEST_F(SkillsControllerTest, TheAdOfferAfterAPickNeverSellsASkillBeyondTheCaps) {
    Own({Active(SkillType::Active_meteor), Active(SkillType::Active_ChainLighting)});
    LevelUp();
    ASSERT_TRUE(skills->PickerOpen());
    auto asset = [&](SkillType t) -> Skill* {
        for (SkillActive* s : skills->activeSkills)
            if (s->skillType == t) return s;
        return nullptr;
    };
    // The offer as drawn: rocket, shield, meteor.
    const SkillType offer[] = {SkillType::Active_RPG, SkillType::Active_Invulnerability,
                               SkillType::Active_meteor};
    for (size_t i = 0; i < 3; ++i) {
        Card(i)->gameObject->SetActive(true);
        Card(i)->Initialize(asset(offer[i]));
        Card(i)->SetReward(false);
    }
    ASSERT_TRUE(Click(Card(0)));
    ASSERT_EQ(skills->currentActiveSkills.size(), 3u);
    EXPECT_TRUE(skills->PickerOpen()) << "meteor's next level is still worth a video";
    EXPECT_FALSE(Shown(Card(1))) << "shield is beyond the cap of three active skills";
    EXPECT_TRUE(Shown(Card(2)));
    EXPECT_FALSE(Click(Card(1)));

    // Even asked for, a capped skill is not granted.
    skills->adSkillType = SkillType::Active_Invulnerability;
    skills->adSkillActiveType = SkillActiveType::Active;
    skills->adAddSkillButton = Card(1);
    skills->OnAdComplete();
    EXPECT_EQ(skills->currentActiveSkills.size(), 3u);
    EXPECT_EQ(skills->GetActiveSkill(SkillType::Active_Invulnerability), nullptr);

    // With no card left that can be taken, no ad offer opens at all.
    Own({Active(SkillType::Active_meteor, 3), Active(SkillType::Active_ChainLighting, 3)});
    LevelUp();
    for (size_t i = 0; i < 3; ++i) {
        Card(i)->gameObject->SetActive(true);
        Card(i)->Initialize(asset(i == 0 ? SkillType::Active_RPG : SkillType::Active_Heal));
    }
    ASSERT_TRUE(Click(Card(0)));
    EXPECT_FALSE(skills->PickerOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SkillsControllerTest, WithoutAVideoARewardedPassiveIsGrantedAndTheOfferStaysOpen) {
    skills->SelectSkills(true);  // the chapter offer: every card asks for a video
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Card(i)->adButton->activeSelf());
    EXPECT_TRUE(skills->noThanksButton->activeSelf());
    EXPECT_FALSE(skills->newLevelTitle->activeSelf());
    game->canUseRewardAd = false;  // a video is already under way elsewhere

    AddSkillButton* passive = nullptr;
    for (size_t i = 0; i < 3; ++i)
        if (Card(i)->activeType == SkillActiveType::Passive) passive = Card(i);
    ASSERT_NE(passive, nullptr) << "seeded offer holds a passive card";
    passive->OnClick();
    EXPECT_NE(skills->GetMultiplier(passive->skillType), 1.0f) << "granted without a video";
    EXPECT_TRUE(skills->PickerOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    passive->OnClick();  // granted once only
    EXPECT_EQ(skills->currentPassiveSkills.size(), 1u);
    EXPECT_EQ(skills->currentPassiveSkills[0]->currentLevel, 1);
}

TEST_F(SkillsControllerTest, HealthBoostKeepsEachLivingUnitsShareOfItsHealth) {
    Armies(3, 0);
    Entity* half = game->playerArmy[0];
    Entity* over = game->playerArmy[1];
    Entity* dead = game->playerArmy[2];
    half->currentHealth = 50;
    over->currentHealth = 120;  // boosted earlier; the share is capped at all of it
    dead->currentHealth = 0;
    dead->isDeath = true;
    LevelUp();
    skills->AddPassiveSkill(SkillType::Passive_HPBoost, false, Card(0), false);  // multiplier 1.2
    EXPECT_EQ(half->currentHealth, 60);
    EXPECT_EQ(over->currentHealth, 120);
    skills->AddPassiveSkill(SkillType::Passive_HPBoost, false, Card(1), false);  // 1.4
    EXPECT_EQ(half->currentHealth, 84);  // 60 of 100 is a share of 0.6
    EXPECT_EQ(over->currentHealth, 140);
    EXPECT_EQ(dead->currentHealth, 0);
}

TEST_F(SkillsControllerTest, ResettingDropsEverySkillAndCutsOffRunningEffects) {
    Armies(2, 3);
    Own({Active(SkillType::Active_FrostBreath), Active(SkillType::Active_Invulnerability),
         Passive(SkillType::Passive_Armor)});
    skills->GetActiveSkill(SkillType::Active_FrostBreath)->Use();
    skills->GetActiveSkill(SkillType::Active_Invulnerability)->Use();
    Run(0.5);
    ASSERT_EQ(skills->effects.RunningCount(), 2);
    ASSERT_TRUE(skills->allSkillButtons[1]->gameObject->activeSelf());

    skills->ResetSkills();
    EXPECT_EQ(skills->effects.RunningCount(), 0);
    EXPECT_TRUE(skills->currentActiveSkills.empty());
    EXPECT_TRUE(skills->currentPassiveSkills.empty());
    for (SkillActive* s : skills->activeSkills) EXPECT_EQ(s->currentLevel, 0);
    for (SkillButton* b : skills->allSkillButtons) EXPECT_FALSE(b->gameObject->activeSelf());
    for (Image* icon : skills->skillIcons) EXPECT_FALSE(icon->gameObject->activeSelf());
    for (Entity* unit : game->playerArmy) EXPECT_FALSE(unit->lockTakeDamage);
    // Cut off before its end: the slowed enemies stay slow until the next fight resets them.
    Run(3);
    int slowed = 0;
    for (Entity* e : game->enemyArmy) slowed += e->agent->speed == 3 ? 1 : 0;
    EXPECT_EQ(slowed, 2);

    skills->SelectSkills(true);  // the chapter offer after the reset
    EXPECT_EQ(Offered().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Card(i)->adButton->activeSelf());
}

TEST_F(SkillsControllerTest, FlyingIconRisesAboveTheCardAndShrinksIntoTheIconRow) {
    LevelUp();
    const Vector3 card = Card(0)->transform->position();
    ASSERT_TRUE(Click(Card(0)));
    GameObject* icon = FirstActive("FlyingSkill");
    ASSERT_NE(icon, nullptr);
    auto* fly = icon->GetComponent<FlyingSkill>();
    EXPECT_FLOAT_EQ(fly->spawnPosition.x, card.x);
    EXPECT_FLOAT_EQ(fly->spawnPosition.y, card.y + 75);
    EXPECT_EQ(fly->img->sprite, Card(0)->iconImg->sprite);
    // It flies while the picker keeps the game paused, shrinking on the way.
    engine.RunFrame(1.0 / 60);
    engine.RunFrame(1.0 / 60);
    const float midScale = icon->transform->localScale().x;
    EXPECT_GT(midScale, 0.0f);
    EXPECT_LT(midScale, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return !icon->activeSelf(); }, 2));
    EXPECT_EQ(icon->transform->parent(), pool->objectParent) << "back in the pool";
    Run(0.5);
    EXPECT_TRUE(skills->skillIcons[0]->gameObject->activeSelf());
    EXPECT_EQ(skills->skillIcons[0]->sprite, Card(0)->iconImg->sprite);

    // A fight that starts while the icon is still on its way leaves no gap in the row.
    skills->NoThanks();
    LevelUp();
    ASSERT_TRUE(Click(Card(1)));
    skills->ResetCooldown();
    EXPECT_TRUE(skills->skillIcons[1]->gameObject->activeSelf());
}

TEST_F(SkillsFixture, AChapterChangeDropsEverySkillAndOffersThreeForVideos) {
    BattleSceneConfig config;
    config.chapterLevels = {1, 2};  // the first level is the chapter's last
    config.baseLevelHealth = 10;    // no enemies: the fight is won at once
    Build(config);
    AddPlayerUnit(EntityType::Fighter, 1, 0);
    Own({Active(SkillType::Active_Invulnerability), Passive(SkillType::Passive_GoldIncome, 2)});
    game->StartFight();
    skills->GetActiveSkill(SkillType::Active_Invulnerability)->Use();  // no enemy: nothing happens
    ASSERT_TRUE(RunUntil([&] { return game->gameState == GameState::Result; }, 2));
    Run(3);
    LeaveResult();
    ASSERT_TRUE(RunUntil([&] { return Time::timeScale() == 0.0f; }, 15));

    EXPECT_EQ(level->currentChapter, 1);
    EXPECT_TRUE(skills->currentActiveSkills.empty());
    EXPECT_TRUE(skills->currentPassiveSkills.empty());
    EXPECT_FALSE(skills->allSkillButtons[0]->gameObject->activeSelf()) << "the skill bar is empty";
    EXPECT_EQ(skills->effects.RunningCount(), 0);
    EXPECT_EQ(playerLevel->currentLevel, 1);
    EXPECT_TRUE(skills->PickerOpen());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(Card(i)));
        EXPECT_TRUE(Card(i)->adButton->activeSelf());
    }
    EXPECT_TRUE(skills->noThanksButton->activeSelf());
    EXPECT_FALSE(skills->newLevelTitle->activeSelf());
}

}  // namespace
}  // namespace vx::testing
