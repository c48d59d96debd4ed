/*
 * Uses active skills in a staged battle and steps game time around the moment their effects land
 * or end, reading health, speed, damage locks, gold and pooled visual effects. The armies must
 * stand before a skill is used, since its targets come from them. Run calls add up, so a check
 * sits at the sum of the runs since Use. The expected health values start from units with 100
 * health.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "game/skills/SkillsFixture.h"

namespace vx::testing {
namespace {

class SkillEffectsTest : public SkillsFixture {
protected:
    void SetUp() override {
        SkillsFixture::SetUp();
        Build();
    }
    SkillActive* Owned(SkillType type, int lvl = 1) {
        Own({Active(type, lvl)});
        return skills->GetActiveSkill(type);
    }
    // Counts wounded units, not hits: an enemy struck twice still adds one, so a test that cares
    // about repeats must also compare exact health.
    int Damaged() const {
        int n = 0;
        for (Entity* e : game->enemyArmy) n += e->currentHealth < e->health ? 1 : 0;
        return n;
    }
};

TEST_F(SkillEffectsTest, ChainLightningHopsToEachTargetAndKeepsTheBoltASecond) {
    Armies(1, 2);
    SkillActive* chain = Owned(SkillType::Active_ChainLighting);  // 3 hits of 40
    chain->Use();
    EXPECT_EQ(Damaged(), 1) << "the first target is struck at once";
    EXPECT_EQ(ActiveOf("LightingStrikeVFX"), 1);
    GameObject* bolt = FirstActive("LightingChainVFX");
    ASSERT_NE(bolt, nullptr);
    Run(0.08);
    EXPECT_EQ(Damaged(), 1) << "the bolt is still on its way";
    // The second hit must fall between 0.08 s and 0.15 s after the use.
    Run(0.07);
    EXPECT_EQ(Damaged(), 2);
    // 100 - 40 = 60; a second strike would leave 20. The skill has three hits for two enemies, so
    // the third finds no new target and must not return to an old one.
    for (Entity* e : game->enemyArmy) EXPECT_EQ(e->currentHealth, 60) << "each struck once";
    // Now at 1.05 s the bolt still shows; by 1.25 s it must be gone.
    Run(0.9);
    EXPECT_TRUE(bolt->activeSelf());
    Run(0.2);
    EXPECT_FALSE(bolt->activeSelf());
    EXPECT_EQ(skills->effects.RunningCount(), 0);
}

TEST_F(SkillEffectsTest, ChainLightningSparesATargetThatDiedOnTheWay) {
    Armies(1, 2);
    Owned(SkillType::Active_ChainLighting, 3)->Use();  // 80 a hit
    // Either enemy may be struck first. The one already wounded (100 - 80 = 20) was, so the other
    // is where the bolt is heading.
    Entity* next = game->enemyArmy[0]->currentHealth < 100 ? game->enemyArmy[1] : game->enemyArmy[0];
    Kill(next);
    // Read after Kill, so that only a payment made by the late hit could change it.
    const int money = game->wallet.Gold();
    Run(0.3);
    EXPECT_EQ(next->currentHealth, 0);
    EXPECT_EQ(game->wallet.Gold(), money) << "no kill is paid for the dead";
}

TEST_F(SkillEffectsTest, FrostSlowsAndRestoresOnlyTheLiving) {
    Armies(1, 2);
    Owned(SkillType::Active_FrostBreath)->Use();  // 2 enemies for 2 s
    EXPECT_EQ(ActiveOf("FrostBreath_VFX"), 2);
    for (Entity* e : game->enemyArmy) {
        EXPECT_FLOAT_EQ(e->anim->speed, 0.5f);
        EXPECT_FLOAT_EQ(e->agent->speed, 3);
    }
    Run(1);
    Kill(game->enemyArmy[1]);
    // 2.1 s in total, just past the 2 s of the slow: the living enemy goes back from 3 to 6.
    Run(1.1);
    EXPECT_FLOAT_EQ(game->enemyArmy[0]->anim->speed, 1);
    EXPECT_FLOAT_EQ(game->enemyArmy[0]->agent->speed, 6);
    EXPECT_FLOAT_EQ(game->enemyArmy[1]->agent->speed, 3) << "the dead are left as they were";
}

TEST_F(SkillEffectsTest, HealGoesFromTheEndOfTheArmyUpToFullHealth) {
    Armies(4, 1);
    for (Entity* u : game->playerArmy) u->currentHealth = 30;
    game->playerArmy[2]->currentHealth = 90;
    Owned(SkillType::Active_Heal)->Use();  // 2 units, 50 each
    // Healing starts at the last index: 30 + 50 = 80 for unit 3, while unit 2 would reach 140 and
    // stops at 100. Both heals are then spent.
    EXPECT_EQ(game->playerArmy[3]->currentHealth, 80);
    EXPECT_EQ(game->playerArmy[2]->currentHealth, 100);
    EXPECT_EQ(game->playerArmy[1]->currentHealth, 30);
    EXPECT_EQ(game->playerArmy[0]->currentHealth, 30);
    EXPECT_EQ(ActiveOf("Heal_VFX"), 2);
    EXPECT_EQ(FirstActive("Heal_VFX")->transform->parent(), game->playerArmy[3]->transform)
        << "follows the unit";

    // With the health boost the full health is the boosted one, and a heal never lowers it.
    Own({Active(SkillType::Active_Heal), Passive(SkillType::Passive_HPBoost)});  // 1.2
    // Full health is now 100 x 1.2 = 120. Unit 3 would reach 150 and stops at 120; unit 2, already
    // at 125, gains nothing yet still uses up the second heal, so unit 0 gets none.
    game->playerArmy[0]->currentHealth = 30;
    game->playerArmy[3]->currentHealth = 100;
    game->playerArmy[2]->currentHealth = 125;
    game->playerArmy[1]->isDeath = true;
    skills->GetActiveSkill(SkillType::Active_Heal)->Use();
    EXPECT_EQ(game->playerArmy[3]->currentHealth, 120);
    EXPECT_EQ(game->playerArmy[2]->currentHealth, 125);
    EXPECT_EQ(game->playerArmy[0]->currentHealth, 30) << "two heals went to the two last living units";
}

TEST_F(SkillEffectsTest, InvulnerabilityEndsAfterItsTimeEvenForTheFallen) {
    Armies(2, 1);
    Owned(SkillType::Active_Invulnerability)->Use();  // 2 units for 2 s
    for (Entity* u : game->playerArmy) EXPECT_TRUE(u->lockTakeDamage);
    bool killed = false;
    game->playerArmy[0]->TakeDamage(500, killed);
    EXPECT_FALSE(killed);
    EXPECT_EQ(game->playerArmy[0]->currentHealth, 100);
    // Only the flag is set, so the unit counts as dead while its lock is still on. Unlike the
    // frost slow, the lock must come off the dead too.
    game->playerArmy[1]->isDeath = true;  // fell all the same (another cause)
    Run(1.9);
    EXPECT_TRUE(game->playerArmy[0]->lockTakeDamage);
    Run(0.2);
    for (Entity* u : game->playerArmy) EXPECT_FALSE(u->lockTakeDamage);
}

TEST_F(SkillEffectsTest, MeteorStrikesEveryEnemyWithinHalfItsRadiusOfTheImpact) {
    Armies(1, 0);
    for (float x : {0.0f, 4.0f, 9.0f, 30.0f}) {
        Entity* e = AddEnemy(EntityType::Fighter, 1, {x, 0, 20});
        e->isEnemy = true;
        e->ResetStats();
    }
    Owned(SkillType::Active_meteor)->Use();  // radius 10, 60 damage
    GameObject* fx = FirstActive("MeteorVFX");
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->transform->localScale().x, 7);
    const Vector3 impact = fx->transform->position();
    Run(0.25);
    EXPECT_EQ(Damaged(), 0) << "it is still falling";
    Run(0.1);
    for (Entity* e : game->enemyArmy) {
        // Measuring from the effect's own position keeps the check valid whichever enemy was
        // chosen. With the impact at x = 0, the enemies at 0 and 4 are inside the 5 units and drop
        // to 100 - 60 = 40, while 9 and 30 are untouched.
        const bool inside = Vector3::Distance(e->transform->position(), impact) <= 5;
        EXPECT_EQ(e->currentHealth, inside ? 40 : 100) << e->transform->position().x;
    }
    EXPECT_GE(Damaged(), 1) << "the impact unit itself";
}

TEST_F(SkillEffectsTest, RocketsLandAfterTheirFlightAndPayTheirKills) {
    Armies(1, 4);
    Owned(SkillType::Active_RPG, 2)->Use();  // 3 rockets of 200
    EXPECT_EQ(ActiveOf("RPG_VFX"), 3);
    Entity* spared = nullptr;  // one of the targets, killed by someone else meanwhile
    // The pool also lists idle objects, which are skipped. An active rocket effect lying on an
    // enemy's position gives that enemy away as a target; the last match is kept.
    for (GameObject* go : pool->Entry("RPG_VFX")->allObjects) {
        if (!go->activeInHierarchy()) continue;
        for (Entity* e : game->enemyArmy)
            if (Vector3::Distance(e->transform->position(), go->transform->position()) < 0.01f) spared = e;
    }
    ASSERT_NE(spared, nullptr);
    Run(0.5);
    Kill(spared);
    const int money = game->wallet.Gold();
    Run(0.55);
    EXPECT_EQ(game->CountOfLiveEnemies(), 3) << "nothing lands before 1.1 s";
    Run(0.1);
    // Three rockets for four enemies: one target was already dead, two die now, and the fourth was
    // never aimed at. The rocket without a living target must not pick another, or nobody would be
    // left.
    EXPECT_EQ(game->CountOfLiveEnemies(), 1);
    EXPECT_GT(game->wallet.Gold(), money) << "the rocket's kill pays gold";
    EXPECT_GT(playerLevel->flyingOrbs, 0) << "and experience";
}

TEST_F(SkillEffectsTest, NothingHappensOnceTheLastEnemyIsDead) {
    Armies(2, 2);
    for (Entity* e : game->enemyArmy) Kill(e);
    for (SkillType t :
         {SkillType::Active_ChainLighting, SkillType::Active_FrostBreath, SkillType::Active_Heal,
          SkillType::Active_Invulnerability, SkillType::Active_meteor, SkillType::Active_RPG}) {
        // Heal and invulnerability act on the player's own army, yet they too must do nothing
        // without a living enemy. Health of 10 leaves room for a heal to show.
        game->playerArmy[0]->currentHealth = 10;
        Owned(t)->Use();
        EXPECT_EQ(game->playerArmy[0]->currentHealth, 10) << ToString(t);
        EXPECT_FALSE(game->playerArmy[0]->lockTakeDamage) << ToString(t);
    }
    EXPECT_EQ(skills->effects.RunningCount(), 0);
    for (const char* fx : {"LightingChainVFX", "LightingStrikeVFX", "FrostBreath_VFX", "Heal_VFX",
                           "Invulnerability_VFX", "MeteorVFX", "RPG_VFX"})
        EXPECT_EQ(ActiveOf(fx), 0) << fx;
}

}  // namespace
}  // namespace vx::testing
