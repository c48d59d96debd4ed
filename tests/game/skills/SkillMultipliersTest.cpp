/*
 * Compares kills, health and damage against the values the passive skills should give. Rewards are
 * measured as the ratio between a kill without passives and one with them, so both kills must see
 * the same random draws. Unit stats are checked against fixed numbers instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "game/progression/ExperienceOrb.h"
#include "game/skills/SkillsFixture.h"

namespace vx::testing {
namespace {

class SkillMultipliersTest : public SkillsFixture {
protected:
    void SetUp() override {
        SkillsFixture::SetUp();
        Build();
        Armies(1, 1);
    }
    /// Gold and experience one kill pays, with the random draws of seed 5.
    std::pair<int, int> PayKill() {
        // Reseeding for each kill leaves the passives as the only difference between two calls.
        Random::InitState(5);
        const int money = game->wallet.Gold();
        game->KillEnemy(game->enemyArmy[0]);
        int experience = 0;
        for (ExperienceOrb* orb : ActiveOrbs()) experience += orb->experienceCount;
        // Must follow the sum and precede the next call, or this kill's orbs would be counted
        // again.
        ReturnPickups();
        return {game->wallet.Gold() - money, experience};
    }
};

TEST_F(SkillMultipliersTest, GoldAndExperiencePassivesScaleEveryKill) {
    const auto [gold, experience] = PayKill();
    // With no gold at all, the doubling check would pass as 0 = 2 x 0.
    ASSERT_GT(gold, 0);
    Own({Passive(SkillType::Passive_GoldIncome), Passive(SkillType::Passive_ExperienceBoost)});  // x2, x1.5
    const auto [boostedGold, boostedExperience] = PayKill();
    EXPECT_EQ(boostedGold, 2 * gold);
    // The orbs together must equal the total scaled and rounded once.
    EXPECT_EQ(boostedExperience, RoundToInt(static_cast<float>(experience) * 1.5f));
}

TEST_F(SkillMultipliersTest, UnitPassivesScaleHealthHitsAndArmour) {
    Own({Passive(SkillType::Passive_HPBoost, 2), Passive(SkillType::Passive_AttackBoost, 3),
         Passive(SkillType::Passive_Armor, 2)});  // x1.4 health, x1.3 damage, x0.8 taken
    Entity* player = game->playerArmy[0];
    Entity* enemy = game->enemyArmy[0];
    player->ResetStats();
    EXPECT_EQ(player->currentHealth, 140);
    EXPECT_EQ(enemy->currentHealth, 100) << "enemies are not boosted";
    bool killed = false;
    player->TakeDamage(50, killed);
    EXPECT_EQ(player->currentHealth, 100);  // 50 x 0.8 = 40
    player->targetEnemy = enemy;
    player->Attack();
    // currentDamage stays unboosted; the multiplier enters at the hit, so a damage of 20 would
    // take 26.
    EXPECT_EQ(enemy->currentHealth, 100 - RoundToInt(static_cast<float>(player->currentDamage) * 1.3f));
}

}  // namespace
}  // namespace vx::testing
