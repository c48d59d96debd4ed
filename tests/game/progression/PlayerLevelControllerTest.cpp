#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/DebugBalance.h"
#include "game/core/SaveFile.h"
#include "game/hud/HudFixture.h"
#include "game/session/SaveLoadManager.h"
#include "game/skills/SkillsController.h"

namespace vx::testing {
namespace {

class PlayerLevelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Build();
        playerLevel->OnDataLoaded(SaveData{});  // a new game: level 1 with 100 experience
    }
    void ExpectLevel(int lvl, int prev, int next, float fill) {
        EXPECT_EQ(playerLevel->currentLevel, lvl);
        EXPECT_EQ(playerLevel->_experienceToPrevLevel, prev);
        EXPECT_EQ(playerLevel->_experienceToNextLevel, next);
        EXPECT_FLOAT_EQ(playerLevel->levelLine->fillAmount, fill);
    }
};

TEST_F(PlayerLevelTest, CurveMatchesTheDesignersTable) {
    const std::vector<int> expected{100, 210, 305, 442, 641, 929, 1348, 1954, 2833, 4108};
    EXPECT_EQ(playerLevel->Need(0), 100);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(playerLevel->Need(k), expected[static_cast<size_t>(k - 1)]) << k;
    // A curve that overflows single precision gives the integer minimum, as the rounding does.
    playerLevel->_levelCoefficient = 1e30f;
    EXPECT_EQ(playerLevel->Need(3), INT_MIN);
}

TEST_F(PlayerLevelTest, NewGameStartsEmptyAndLevelsUpAtTheThreshold) {
    ExpectLevel(1, 100, 210, 0.0f);
    EXPECT_EQ(playerLevel->levelText->text, "level 1");

    playerLevel->flyingOrbs = 2;
    playerLevel->CollectExperience(109);  // 209: one short
    ExpectLevel(1, 100, 210, 109.0f / 110.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);  // no picker yet

    playerLevel->CollectExperience(1);  // exactly 210: not below the threshold
    ExpectLevel(2, 210, 305, 0.0f);
    EXPECT_EQ(playerLevel->currentExperience, 210);  // experience is cumulative
    EXPECT_EQ(playerLevel->levelText->text, "level 2");
    EXPECT_EQ(playerLevel->flyingOrbs, 0);
    // The skills controller opened its choice, which pauses the game until it is answered.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(playerLevel->recievedNewLevels, 1);
}

TEST_F(PlayerLevelTest, OneOrbRaisesOneLevelTheNextOrbTheSecond) {
    playerLevel->CollectExperience(300);  // 400: past both 210 and 305
    ExpectLevel(2, 210, 305, 1.0f);       // a full bar until the next level-up
    playerLevel->CollectExperience(1);
    ExpectLevel(3, 305, 442, (401.0f - 305.0f) / (442.0f - 305.0f));
    EXPECT_EQ(playerLevel->recievedNewLevels, 2);  // the second choice waits for the first
}

TEST_F(PlayerLevelTest, PendingChoiceIsNotOfferedAgain) {
    playerLevel->recievedNewLevels = 1;  // a choice is still open
    playerLevel->CollectExperience(110);
    EXPECT_EQ(playerLevel->currentLevel, 2);
    EXPECT_EQ(playerLevel->recievedNewLevels, 2);
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the skills controller was not asked again
}

TEST_F(PlayerLevelTest, ResetGoesBackToLevelOneDropsSkillsAndSaves) {
    PreferenceStore::Instance().SetInt("first_tutorial", 1);  // saving is allowed
    SaveData owned;
    owned.activeSkills = {{SkillType::Active_Heal, SkillActiveType::Active, 2}};
    owned.passiveSkills = {{SkillType::Passive_Armor, SkillActiveType::Passive, 1}};
    skills->OnDataLoaded(owned);
    ASSERT_EQ(skills->currentActiveSkills.size(), 1u);
    SaveData saved;
    saved.currentPlayerLevel = 5;
    saved.currentPlayerExperience = 700;
    playerLevel->OnDataLoaded(saved);
    playerLevel->recievedNewLevels = 1;
    playerLevel->flyingOrbs = 3;

    playerLevel->ResetLevel();

    ExpectLevel(1, 100, 210, 0.0f);
    EXPECT_EQ(playerLevel->currentExperience, 100);
    EXPECT_TRUE(skills->currentActiveSkills.empty());
    EXPECT_TRUE(skills->currentPassiveSkills.empty());
    EXPECT_EQ(playerLevel->recievedNewLevels, 1);
    EXPECT_EQ(playerLevel->flyingOrbs, 3);
    SaveData onDisk;
    ASSERT_EQ(SaveFile::Read(GameEnvironment::SaveFilePath(), onDisk), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(onDisk.currentPlayerLevel, 1);
    EXPECT_EQ(onDisk.currentPlayerExperience, 100);
    EXPECT_TRUE(onDisk.activeSkills.empty());
}

TEST_F(PlayerLevelTest, CollectingSavesTheNewTotal) {
    PreferenceStore::Instance().SetInt("first_tutorial", 1);
    playerLevel->CollectExperience(42);
    SaveData onDisk;
    ASSERT_EQ(SaveFile::Read(GameEnvironment::SaveFilePath(), onDisk), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(onDisk.currentPlayerExperience, 142);
}

TEST_F(PlayerLevelTest, HigherBaseShowsAnEmptyBarUntilItIsPassed) {
    playerLevel->OnBalanceLoaded({{"BASE XP", 150.5f}});  // half to even: 150
    EXPECT_EQ(playerLevel->_baseExperience, 150);
    EXPECT_FLOAT_EQ(playerLevel->_levelCoefficient, 1.45f);  // a missing key keeps the built-in value
    playerLevel->ResetLevel();
    ExpectLevel(1, 150, 315, 0.0f);  // 100 experience, below the previous threshold: clamped
    playerLevel->CollectExperience(60);
    ExpectLevel(1, 150, 315, 10.0f / 165.0f);
}

TEST_F(PlayerLevelTest, StartupBroadcastsReachTheController) {
    DebugBalance::onLoaded().Invoke(BalanceTable{{"BASE XP", 200.0f}, {"XP COEFFICIENT", 2.0f}});
    SaveData saved;
    saved.currentPlayerLevel = 2;
    saved.currentPlayerExperience = 900;
    SaveLoadManager::onLoaded().Invoke(saved);
    ExpectLevel(2, 800, 1600, 100.0f / 800.0f);
    EXPECT_EQ(playerLevel->currentExperience, 900);
}

}  // namespace
}  // namespace vx::testing
