/*
 * Checks the health bars that float over fighting units, from being handed out to their return to
 * the pool. Army puts bodies into the game's two armies, SpawnIndicators gives each unit a bar,
 * and damage, healing or death then changes that bar when a frame runs. The fixture also records
 * which bars were visible at drawing time, since a bar switched off again before the picture is
 * drawn was not seen by the player.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/DrawPreparation.h"
#include "game/board/BoardFixture.h"

namespace vx::testing {
namespace {

class HealthIndicatorTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Build([this](Scene& s) {
            GameObject* hud = s.CreateObject("HealthIndicators", nullptr, true);
            bars = hud->AddComponent<EntityHealthIndicatorController>();
            bars->parent = hud->transform;
        });
        // Which bars are visible when the frame is drawn (after the preparations a renderer runs).
        engine.render = [this] {
            DrawPreparation::RunAll();
            for (EntityHealthIndicator* bar : bars->allIndicators) {
                // The set is not cleared between frames, so an empty set, or a missing bar, means
                // it was not visible at any draw so far.
                if (bar->indicator->activeInHierarchy()) drawn.insert(bar);
            }
        };
    }
    /// A fighting army of `count` bodies standing in a row.
    std::vector<Entity*> Army(int count, bool enemy) {
        std::vector<Entity*> army;
        for (int i = 0; i < count; ++i) {
            Entity* e = pool->GetObject(EntityPoolName(EntityType::Fighter, 1), true)->GetComponent<Entity>();
            // Bodies stand 2 apart starting at x = -3, with the two sides facing each other across
            // z = -4 and z = 4.
            e->transform->SetPosition({static_cast<float>(i) * 2 - 3, 0, enemy ? 4.0f : -4.0f});
            e->isEnemy = enemy;
            e->ResetStats();
            e->SetAgentActive(false);
            army.push_back(e);
        }
        return army;
    }
    // Finds a bar by its unit, or returns null. A bar forgets its unit when the unit dies, so a
    // test that kills one has to look up the bar beforehand.
    EntityHealthIndicator* BarOf(const Entity* e) const {
        for (EntityHealthIndicator* bar : bars->allIndicators) {
            if (bar->_entity == e) return bar;
        }
        return nullptr;
    }

    EntityHealthIndicatorController* bars = nullptr;
    std::set<EntityHealthIndicator*> drawn;
};

TEST_F(HealthIndicatorTest, EachUnitGetsABarInItsSideColourAndTheResultCollectsThemAll) {
    game->playerArmy = Army(3, false);
    game->enemyArmy = Army(4, true);
    bars->SpawnIndicators();
    ASSERT_EQ(bars->allIndicators.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EntityHealthIndicator* bar = bars->allIndicators[i];
        const bool enemy = i >= 3;
        // Bars are handed out to the player's army first and then to the enemies, each in army
        // order: index 3 is the first enemy.
        EXPECT_EQ(bar->_entity, enemy ? game->enemyArmy[i - 3] : game->playerArmy[i]);
        EXPECT_EQ(bar->img->color, enemy ? bars->enemyColor : bars->playerColor);
        EXPECT_TRUE(bar->gameObject->activeSelf());
        EXPECT_EQ(bar->transform->parent(), bars->parent);
    }
    Run(0.1);
    EXPECT_TRUE(drawn.empty()) << "unhurt units show no bar";

    // One unit dies before the result; its bar is already gone and is collected again harmlessly.
    bool isKill = false;
    game->enemyArmy[0]->TakeDamage(500, isKill);
    Frame();
    // Copied first, because DisableIndicators empties the controller's list and the bars could not
    // be reached through it afterwards.
    std::vector<EntityHealthIndicator*> handedOut = bars->allIndicators;
    bars->DisableIndicators();
    EXPECT_TRUE(bars->allIndicators.empty());
    for (EntityHealthIndicator* bar : handedOut) {
        EXPECT_FALSE(bar->gameObject->activeSelf());
        EXPECT_EQ(bar->transform->parent(), pool->objectParent);
    }
}

// The bar is measured against the base health of 100, not the boosted 125. A hit of 25 leaves
// exactly 100 and no bar, and 5 more leaves 95, a fill of 0.95. Healing back to 100 hides it
// again.
TEST_F(HealthIndicatorTest, TheBarShowsOnlyBelowTheBaseHealthAndFollowsTheUnit) {
    TestEntity::multipliers = {{SkillType::Passive_HPBoost, 1.25f}};
    game->playerArmy = Army(1, false);
    Entity* unit = game->playerArmy[0];
    ASSERT_EQ(unit->currentHealth, 125);
    bars->SpawnIndicators();
    EntityHealthIndicator* bar = BarOf(unit);
    ASSERT_NE(bar, nullptr);

    bool isKill = false;
    unit->TakeDamage(25, isKill);  // 100: hurt, but not below the base
    Frame();
    EXPECT_FALSE(bar->indicator->activeSelf());

    unit->TakeDamage(5, isKill);  // 95 of 100
    unit->transform->SetPosition({1, 0, 2});
    Frame();
    EXPECT_TRUE(bar->indicator->activeSelf());
    EXPECT_FLOAT_EQ(bar->img->fillAmount, 0.95f);
    // Floating its offset above the unit's feet: just over our figures' heads.
    EXPECT_GT(bar->offset.y, 2.5f);
    EXPECT_LT(bar->offset.y, 4.0f);
    EXPECT_EQ(bar->transform->position(), cam->WorldToScreenPoint(Vector3{1, 0, 2} + bar->offset));
    EXPECT_TRUE(drawn.count(bar));

    // A bar has nothing to do while its unit's health stands still, and follows it when it moves.
    Frame();
    unit->SetHealth(98);  // a heal
    Frame();
    EXPECT_FLOAT_EQ(bar->img->fillAmount, 0.98f);
    unit->SetHealth(100);
    Frame();
    EXPECT_FALSE(bar->indicator->activeSelf());
    unit->TakeDamage(10, isKill);
    Frame();
    EXPECT_TRUE(bar->indicator->activeSelf());

    // Brings the unit back to the boosted 125, which is above the base, so the bar has to go.
    unit->ResetStats();  // healed for the next room
    Frame();
    EXPECT_FALSE(bar->indicator->activeSelf());
}

TEST_F(HealthIndicatorTest, AUnitKilledInOneBlowNeverShowsItsBar) {
    game->enemyArmy = Army(2, true);
    bars->SpawnIndicators();
    EntityHealthIndicator* bar = BarOf(game->enemyArmy[0]);
    ASSERT_NE(bar, nullptr);
    Frame();
    bool isKill = false;
    // A hit of 100 takes the whole health at once, so the unit goes from unhurt to dead with no
    // frame between in which a bar could be due.
    game->enemyArmy[0]->TakeDamage(100, isKill);
    ASSERT_TRUE(isKill);
    Frame();
    EXPECT_FALSE(bar->gameObject->activeSelf()) << "back in the pool in the same frame";
    EXPECT_EQ(bar->_entity, nullptr);
    EXPECT_FALSE(drawn.count(bar));
    // The other unit's bar stays in use, although nothing is drawn for it while its unit is
    // unhurt.
    EXPECT_TRUE(BarOf(game->enemyArmy[1])->gameObject->activeSelf());
}

}  // namespace
}  // namespace vx::testing
