/*
 * Checks a single unit's body: its stats, taking and dealing damage, turning, walking and its
 * return to the pool. Bodies come from the pool that BoardFixture builds, and most tests get
 * theirs through Spawn, which leaves them standing with the agent off. Some tests call Attack or
 * TakeDamage directly, while others run frames and let the unit's update and its attack animation
 * do the work. Skill boosts are put into TestEntity::multipliers, and the sound clips' play counts
 * and the wallet show what a blow set off.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/board/BoardFixture.h"
#include "game/core/DebugBalance.h"
#include "game/core/DebugBalanceLoaded.h"

namespace vx::testing {
namespace {

// Uses the plain board scene without additions; tests that need further objects create them in it.
class EntityTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Build();
    }
    /// A body from the pool, standing at `at` with its agent off, ready for a fight.
    Entity* Spawn(EntityType type, int lvl, bool enemy, Vector3 at = {}) {
        GameObject* go = pool->GetObject(EntityPoolName(type, lvl), true);
        Entity* e = go->GetComponent<Entity>();
        // The side has to be known before ResetStats, which applies the health boost to the
        // player's bodies only.
        e->isEnemy = enemy;
        go->transform->SetPosition(at);
        go->transform->SetRotation(Quaternion::Identity());
        e->ResetStats();
        // Comes after ResetStats because that switches the agent on again; in the other order the
        // body would not stay put.
        e->SetAgentActive(false);
        return e;
    }
};

TEST_F(EntityTest, BalanceStatsRoundHalfToEvenAndMissingKeysKeepTheTemplate) {
    struct Case {
        int level;
        float health, damage;
        int wantHealth, wantDamage;
    };
    const Case cases[] = {{1, 12.5f, 13.5f, 12, 14}, {2, 13.5f, 12.5f, 14, 12}, {3, 99.49f, 0.5f, 99, 0}};
    BalanceTable table;
    for (const Case& c : cases) {
        table[fmt::format("FighterLVL{}Health", c.level)] = c.health;
        table[fmt::format("FighterLVL{}Damage", c.level)] = c.damage;
    }
    DebugBalance::onLoaded().Invoke(table);

    for (const Case& c : cases) {
        // Goes through every body the pool already holds, since the broadcast has to reach those
        // waiting unused as well.
        for (GameObject* go : pool->Entry(EntityPoolName(EntityType::Fighter, c.level))->allObjects) {
            const Entity* e = go->GetComponent<Entity>();
            EXPECT_EQ(e->GetMainHealth(), c.wantHealth) << "level " << c.level;
            EXPECT_EQ(e->GetMainDamage(), c.wantDamage) << "level " << c.level;
        }
    }
    // Keys the table lacks leave the built-in stats alone.
    const Entity* archer = pool->Entry("ArcherLVL1")->allObjects[0]->GetComponent<Entity>();
    EXPECT_EQ(archer->health, 100);
    EXPECT_EQ(archer->damage, 10);
}

// The broadcast can only reach bodies that exist when it is sent. The fourth body is made
// afterwards and has to take its stats from the loaded table by itself; 250.5 is rounded to 250 on
// that path too.
TEST_F(EntityTest, ABodyMadeAfterTheBroadcastReadsTheLoadedTable) {
    GameObject* holder = scene->CreateObject("Balance");
    holder->SetActive(false);
    auto* loaded = holder->AddComponent<DebugBalanceLoaded>();
    loaded->data = {{"ArcherLVL2Health", 250.5f}, {"ArcherLVL2Damage", 31}};
    loaded->isLoaded = true;
    SingletonScope balanceScope;
    // Registered by hand for the length of this test, so that a new body can find the loaded
    // table.
    balanceScope.Register(loaded);
    DebugBalance::onLoaded().Invoke(loaded->data);
    std::vector<Entity*> bodies;
    for (int i = 0; i < 4; ++i)  // one more than the pool made at start
        bodies.push_back(pool->GetObject("ArcherLVL2", true)->GetComponent<Entity>());
    // Proves that the pool really grew; otherwise no body would have been made after the
    // broadcast.
    ASSERT_EQ(pool->Entry("ArcherLVL2")->allObjects.size(), 4u);
    for (const Entity* e : bodies) {
        EXPECT_EQ(e->health, 250);
        EXPECT_EQ(e->damage, 31);
    }
}

// Spoils everything a fight changes and expects ResetStats to restore it. Health becomes 100 x
// 1.25 = 125 for the player and stays 100 for an enemy. Damage stays 10 for both even with an
// attack boost of 2, because boosting it here as well as on each hit would count it twice.
TEST_F(EntityTest, ResetStatsBoostsHealthOnlyForThePlayerAndClearsTheBattleState) {
    TestEntity::multipliers = {{SkillType::Passive_HPBoost, 1.25f}, {SkillType::Passive_AttackBoost, 2.0f}};
    for (bool enemy : {false, true}) {
        GameObject* go = pool->GetObject("FighterLVL1", true);
        Entity* e = go->GetComponent<Entity>();
        e->isEnemy = enemy;
        e->lockTakeDamage = true;
        e->isDeath = true;
        e->anim->speed = 0;
        e->anim->SetEnabled(false);
        e->agent->SetEnabled(false);
        e->ResetStats();
        EXPECT_EQ(e->currentHealth, enemy ? 100 : 125) << "enemy " << enemy;
        EXPECT_EQ(e->currentDamage, 10) << "the attack boost applies per hit, not here";
        EXPECT_FALSE(e->lockTakeDamage);
        EXPECT_FALSE(e->isDeath);
        EXPECT_EQ(e->anim->speed, 1);
        EXPECT_TRUE(e->anim->enabled());
        EXPECT_TRUE(e->agent->enabled());
        EXPECT_EQ(e->agent->speed, 6);
    }
}

// Armor scales the hit before it is rounded: 10 x 0.85 = 8.5 goes to the even 8 and leaves 92 of
// 100. Armor and the damage lock both apply to the player's side only. Health stops at 0 however
// large the hit.
TEST_F(EntityTest, TakeDamageAppliesArmorToThePlayerAndKillsAtZero) {
    struct Case {
        const char* name;
        bool enemy;
        bool locked;
        float armor;
        int health, hit;
        int wantHealth;
        bool wantKill;
    };
    const Case cases[] = {
        {"player armor 10 x 0.85 = 8.5 -> 8", false, false, 0.85f, 100, 10, 92, false},
        {"enemy ignores armor", true, false, 0.85f, 100, 10, 90, false},
        {"hit equal to health kills", false, false, 1, 10, 10, 0, true},
        {"remaining 1 survives", false, false, 1, 11, 10, 1, false},
        {"overkill stops at 0", true, false, 1, 5, 30, 0, true},
        {"protected player loses nothing", false, true, 1, 100, 500, 100, false},
        {"protection does not cover enemies", true, true, 1, 100, 30, 70, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEntity::multipliers = {{SkillType::Passive_Armor, c.armor}};
        Entity* e = Spawn(EntityType::Fighter, 1, c.enemy);
        e->currentHealth = c.health;
        e->lockTakeDamage = c.locked;
        const int vibrations = Vibration::Count();
        // Starts as the opposite of the expected answer, so TakeDamage has to write the flag
        // whether or not the hit kills.
        bool isKill = !c.wantKill;
        e->TakeDamage(c.hit, isKill);
        EXPECT_EQ(e->currentHealth, c.wantHealth);
        EXPECT_EQ(isKill, c.wantKill);
        EXPECT_EQ(e->isDeath, c.wantKill);
        if (c.wantKill) {
            EXPECT_TRUE(e->anim->IsTriggerSet("Die"));
            EXPECT_EQ(Vibration::Count(), vibrations + 1);
            // The dead take no further hits and report no second kill.
            e->TakeDamage(1, isKill);
            EXPECT_FALSE(isKill);
            EXPECT_EQ(e->currentHealth, 0);
            EXPECT_TRUE(e->gameObject->activeSelf()) << "a dead body stays in its army";
        }
        e->gameObject->SetActive(false);
    }
}

// The boost is applied when the blow lands: 10 x 1.25 = 12.5 goes to the even 12, leaving the
// enemy 88. The enemy's own hit stays at 10 and leaves the player 90.
TEST_F(EntityTest, AttackBoostsOnlyThePlayersHits) {
    TestEntity::multipliers = {{SkillType::Passive_AttackBoost, 1.25f}};
    Entity* player = Spawn(EntityType::Fighter, 1, false);
    Entity* enemy = Spawn(EntityType::Fighter, 1, true, {0, 0, 1});
    player->currentDamage = 10;  // 12.5 -> 12
    enemy->currentDamage = 10;
    player->targetEnemy = enemy;
    enemy->targetEnemy = player;
    // Set by hand to show that dealing the blow clears the flag again.
    player->anim->SetBool("Attack", true);
    player->Attack();
    enemy->Attack();
    EXPECT_EQ(enemy->currentHealth, 88);
    EXPECT_EQ(player->currentHealth, 90);
    EXPECT_FALSE(player->anim->GetBool("Attack"));
    EXPECT_EQ(player->targetEnemy, enemy) << "a living target is kept";
}

// One blow of 10 ends an enemy with 10 health, which drops the target, plays the coin sound and
// pays. The second fight has the sides reversed and gives the sound without the gold.
TEST_F(EntityTest, KillsPlayTheSoundButOnlyThePlayersKillsPay) {
    Entity* player = Spawn(EntityType::Fighter, 1, false);
    Entity* enemy = Spawn(EntityType::Fighter, 1, true, {0, 0, 1});
    enemy->currentHealth = 10;
    player->targetEnemy = enemy;
    player->Attack();
    EXPECT_TRUE(enemy->isDeath);
    EXPECT_EQ(player->targetEnemy, nullptr);
    EXPECT_EQ(coinClip->playCount, 1);
    // The amount after the first kill is the mark the later checks compare with, so the size of
    // the reward does not matter here.
    const int paid = game->wallet.Gold();
    EXPECT_GT(paid, 0) << "the kill was reported to the game controller";

    Entity* other = Spawn(EntityType::Archer, 1, true, {0, 0, -1});
    Entity* victim = Spawn(EntityType::Archer, 1, false, {0, 0, -2});
    victim->currentHealth = 5;
    other->targetEnemy = victim;
    other->Attack();
    EXPECT_TRUE(victim->isDeath);
    EXPECT_EQ(coinClip->playCount, 2);
    EXPECT_EQ(game->wallet.Gold(), paid) << "an enemy's kill pays nothing";

    // A target someone else has killed is dropped without a blow or a sound.
    Entity* late = Spawn(EntityType::Fighter, 2, false, {1, 0, 1});
    late->targetEnemy = enemy;
    late->Attack();
    EXPECT_EQ(late->targetEnemy, nullptr);
    EXPECT_EQ(coinClip->playCount, 2);
    EXPECT_EQ(game->wallet.Gold(), paid);
}

// The limit of reach lies between 1.2 and 1.3 stopping distances. Inside it, the unit starts
// attacking and turns to its target. Outside it, the frame neither sets nor clears the attack
// flag, which is why 1.3 is tried with both starting values.
TEST_F(EntityTest, AttacksOnlyWithinReachAndTurnsTowardTheTargetAtMost90DegreesPerSecond) {
    struct Case {
        float reach;  // distance in stopDistance units
        bool before;
        bool after;
        bool turns;
    };
    const Case cases[] = {{1.2f, false, true, true}, {1.3f, true, true, false}, {1.3f, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "reach " << c.reach << " before " << c.before);
        Entity* a = Spawn(EntityType::Fighter, 1, false);
        // Facing straight away leaves 180 degrees to turn, far more than one frame allows, so the
        // speed limit is what gets measured.
        const Quaternion away = Quaternion::Euler(0, 180, 0);  // facing -z, the target is at +z
        a->transform->SetRotation(away);
        Entity* b = Spawn(EntityType::Fighter, 1, true, {0, 0, a->stopDistance * c.reach});
        a->targetEnemy = b;
        a->anim->SetBool("Attack", c.before);
        Frame();
        EXPECT_EQ(a->anim->GetBool("Attack"), c.after);
        const float turned = Quaternion::Angle(away, a->transform->rotation());
        if (c.turns) {
            EXPECT_GT(turned, 0.5f);
            EXPECT_LE(turned, 90 * DT + 0.01f);
        } else {
            EXPECT_LT(turned, 1e-3f);
        }
        a->gameObject->SetActive(false);
        b->gameObject->SetActive(false);
    }
}

TEST_F(EntityTest, AUnitOnTheMoveDoesNotStrike) {
    Entity* a = Spawn(EntityType::Fighter, 1, false);
    Entity* b = Spawn(EntityType::Fighter, 1, true, {0, 0, 1});
    b->SetAgentActive(false);
    a->SetAgentActive(true);
    a->MoveToPosition({30, 0, 0});
    // Waits until the walk has picked up speed, but for 60 frames at most, so a unit that does not
    // move fails the next check instead of hanging the test.
    for (int i = 0; i < 60 && a->agent->velocity().Magnitude() < 1; ++i) Frame();
    ASSERT_GT(a->agent->velocity().Magnitude(), 0.2f);
    a->targetEnemy = b;
    // The target is set beside the unit where it is now, well within reach, so that only the
    // movement can be what stops the blow.
    b->transform->SetPosition(a->transform->position() + Vector3{0, 0, 1});
    a->anim->SetBool("Attack", true);
    Frame();
    EXPECT_FALSE(a->anim->GetBool("Attack"));
    EXPECT_EQ(a->animationState, AnimationState::Move);
    EXPECT_TRUE(a->stepVFX->isPlaying());
}

// Nothing calls Attack here; the blows come from the running clip. The first takes 100 to 90, and
// two more seconds must bring at least two further blows. A remainder of 0 after dividing by 10
// shows that only whole blows of 10 were dealt.
TEST_F(EntityTest, TheAttackAnimationDealsTheBlowsAndShowsTheSlash) {
    Entity* a = Spawn(EntityType::Fighter, 1, false);
    Entity* b = Spawn(EntityType::Fighter, 1, true, {0, 0, 1});
    a->targetEnemy = b;
    Run(0.4);  // into the attack clip and past its first blow
    EXPECT_EQ(b->currentHealth, 90);
    EXPECT_EQ(hitClip->playCount, 1);
    EXPECT_EQ(ActiveCount("SlashVFX"), 1);
    Run(2.0);
    EXPECT_LE(b->currentHealth, 70) << "the clip keeps striking while the target stands in reach";
    EXPECT_EQ(b->currentHealth % 10, 0);

    b->currentHealth = 10;
    Run(0.8);
    EXPECT_TRUE(b->isDeath);
    EXPECT_EQ(a->targetEnemy, nullptr);
    EXPECT_FALSE(a->anim->GetBool("Attack"));
    EXPECT_EQ(coinClip->playCount, 1);
    EXPECT_EQ(Vibration::Count(), 1);
    Run(0.2);
    EXPECT_EQ(b->anim->CurrentStateName(), "Die");
}

// Each anchor gets an effect of its own at its world position and rotation. The second anchor is
// offset by (1, 2, 0) from a unit at (2, 0, 0), so its effect belongs at (3, 2, 0).
TEST_F(EntityTest, AttackEffectsAppearAtEachAnchorFromThePool) {
    Entity* a = Spawn(EntityType::Archer, 1, false, {2, 0, 0});
    GameObject* second = scene->CreateObject("SecondAnchor", a->transform);
    second->transform->SetLocalPosition({1, 2, 0});
    second->transform->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    a->attackVfxAnchor.push_back(second->transform);

    a->AttackVFX();
    EXPECT_EQ(hitClip->playCount, 1) << "two effects at once sound one hit, never stacked";
    std::vector<GameObject*> shown;
    for (GameObject* go : pool->Entry("SlashVFX")->allObjects) {
        if (go->activeSelf()) shown.push_back(go);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->transform->position(), a->attackVfxAnchor[0]->position());
    EXPECT_EQ(shown[1]->transform->position(), (Vector3{3, 2, 0}));
    EXPECT_LT(Quaternion::Angle(shown[1]->transform->rotation(), Quaternion::Euler(0, 45, 0)), 1e-3f);

    // Without a pool entry nothing appears and nothing sounds; a built-in effect bypasses the pool.
    audio->_soundSource->Stop();
    a->attackVfxName = "NoSuchEffect";
    a->AttackVFX();
    EXPECT_EQ(hitClip->playCount, 1);
    auto* builtIn = scene->CreateObject("BuiltIn", a->transform)->AddComponent<ParticleSystem>();
    a->attackVFX = builtIn;
    a->AttackVFX();
    EXPECT_TRUE(builtIn->isPlaying());
    EXPECT_EQ(hitClip->playCount, 1);
}

// The cell is 12 away and ResetStats gives the agent a speed of 6, so the walk takes at least 2
// seconds and the unit is still under way after 1.5. The agent stays on through the walk and the
// turn home, and its going off marks the end.
TEST_F(EntityTest, EnteringARoomWaitsForTheWalkThenTurnsHomeAt75DegreesPerSecond) {
    Entity* e = Spawn(EntityType::Fighter, 1, false);
    e->agent->stoppingDistance = 0;  // as for the walk between rooms
    const Vector3 cell{12, 0, 0};
    e->StartCoroutine(e->EnterTheRoom(cell));
    EXPECT_TRUE(e->agent->enabled());
    Run(1.5);
    EXPECT_TRUE(e->agent->enabled()) << "still walking";
    EXPECT_GT(Quaternion::Angle(e->transform->rotation(), Quaternion::Identity()), 45) << "facing its way";

    int stoppedAt = -1, frame = 0;
    for (; frame < 600 && e->agent->enabled(); ++frame) {
        // Notes the first frame on which the unit has all but stopped, so that only the turn is
        // timed and not the walk. The loop's limit of 600 frames keeps a coroutine that does not
        // finish from hanging the test.
        if (stoppedAt < 0 && e->agent->velocity().Magnitude() <= 0.1f) stoppedAt = frame;
        Frame();
    }
    ASSERT_FALSE(e->agent->enabled());
    ASSERT_GE(stoppedAt, 0);
    // Turning from facing +x (90 degrees) at 75 degrees per second takes 1.2 s.
    EXPECT_GE(frame - stoppedAt, 66);
    EXPECT_LT(Vector3::Distance(e->transform->position(), cell), 0.3f);
    EXPECT_GT(Quaternion::Dot(e->transform->rotation(), Quaternion::Identity()), 0.999999f);
    EXPECT_EQ(e->animationState, AnimationState::Idle);
    // The walk ran with a stopping distance of 0, and the fighting distance has to be back before
    // the next battle.
    EXPECT_EQ(e->agent->stoppingDistance, e->stopDistance);
    Frame();
    EXPECT_EQ(e->anim->CurrentStateName(), "MergeIdle");
}

TEST_F(EntityTest, ABodyBackFromThePoolIsAliveWithoutTargetAndUnscaled) {
    Entity* e = Spawn(EntityType::Fighter, 1, false);
    Entity* other = Spawn(EntityType::Fighter, 1, true, {0, 0, 5});
    e->targetEnemy = other;
    e->isDeath = true;
    e->armature->SetLocalScale({0.2f, 0.2f, 0.2f});
    e->DisableEntity();
    EXPECT_FALSE(e->gameObject->activeSelf());
    EXPECT_EQ(e->armature->localScale(), Vector3::One());
    // Shrunk once more while the body lies in the pool, because DisableEntity has already put the
    // scale right. This way the check below tests the taking out, not only the putting back.
    e->armature->SetLocalScale({0.2f, 0.2f, 0.2f});
    GameObject* again = pool->GetObject("FighterLVL1", true);
    // Without the same body coming back, the checks below would say nothing about reuse.
    ASSERT_EQ(again, e->gameObject);
    EXPECT_FALSE(e->isDeath);
    EXPECT_EQ(e->targetEnemy, nullptr);
    EXPECT_EQ(e->armature->localScale(), Vector3::One());
}

}  // namespace
}  // namespace vx::testing
