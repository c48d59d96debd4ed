#include <gtest/gtest.h>

#include "game/core/BalanceSheet.h"
#include "game/skills/SkillActive.h"
#include "game/skills/SkillPassive.h"
#include "game/skills/SkillsController.h"

namespace vx {
namespace {

TEST(SkillModelTest, PassiveAnswersTheValueOfItsLevel) {
    Armor armor;
    armor.SetMultiplier({0.9f, 0.8f, 0.7f});
    EXPECT_EQ(armor.maxLevel, 3);
    armor.currentLevel = 2;
    EXPECT_FLOAT_EQ(armor.GetMultiplier(), 0.8f);
    // A level the values do not reach (a sheet that shrank since the save) is neutral.
    armor.currentLevel = 4;
    EXPECT_FLOAT_EQ(armor.GetMultiplier(), 1.0f);

    HPBoost boost;
    boost.maxLevel = 9;
    boost.SetMultiplier({1.1f, 1.2f, 1.3f, 1.4f, 1.5f});
    EXPECT_EQ(boost.maxLevel, 5);
}

TEST(SkillModelTest, ActiveSettingsRoundWholeNumbersHalfToEven) {
    ChainLighting chain;
    chain.SetSettings(12, {1.5f, 2.5f}, {49.5f, 50.5f});
    EXPECT_FLOAT_EQ(chain.cooldownTime, 12);
    EXPECT_EQ(chain.maxLevel, 2);
    EXPECT_EQ(chain.hitCount, (std::vector<int>{2, 2}));
    EXPECT_EQ(chain.damage, (std::vector<int>{50, 50}));

    Meteor meteor;  // the radius stays a float
    meteor.SetSettings(16, {2.5f}, {80});
    EXPECT_EQ(meteor.hitRadius, (std::vector<float>{2.5f}));

    // A level without its second value is dropped rather than read past the values.
    FrostBreath frost;
    frost.SetSettings(15, {3, 4, 5}, {2, 2.5f});
    EXPECT_EQ(frost.maxLevel, 2);
    EXPECT_EQ(frost.hitCount.size(), 2u);
}

TEST(SkillModelTest, BalanceFillsTheSkillsByPositionAndKeepsWhatATableLacks) {
    SkillsController skills;
    // The published sheets pad short rows with empty cells; the rows are read to the first one.
    BalanceTable table;
    ParseBalanceSheet("ARMOR,0.9,0.85,,,\nHPBOOST,1.1,1.2,1.3\n", SheetKind::PassivePerLevel, table,
                      "passive");
    ParseBalanceSheet("RPG HITCOUNT,1,2,,,\nRPG DAMAGE,120,180,,,\nRPG COOLDOWN,10,,,,\n",
                      SheetKind::ActivePerLevel, table, "active");
    EXPECT_EQ(table.size(), 2u + 3u + 2u + 2u + 1u);
    skills.OnBalanceLoaded(table);

    EXPECT_EQ(skills.passiveSkills[0]->skillType, SkillType::Passive_Armor);
    EXPECT_EQ(skills.passiveSkills[0]->values(), (std::vector<float>{0.9f, 0.85f}));
    EXPECT_EQ(skills.passiveSkills[5]->maxLevel, 3);
    auto* rpg = static_cast<RPG*>(skills.activeSkills[5]);
    EXPECT_EQ(rpg->maxLevel, 2);
    EXPECT_EQ(rpg->damage, (std::vector<int>{120, 180}));
    EXPECT_FLOAT_EQ(rpg->cooldownTime, 10);

    // A later table without a skill's keys leaves that skill as it was; one whose second key
    // is missing for a level is incomplete and keeps its values too.
    BalanceTable partial{{"RPG HITCOUNT1", 3}, {"RPG COOLDOWN1", 5}, {"GOLD INCOME1", 2}};
    skills.OnBalanceLoaded(partial);
    EXPECT_EQ(rpg->damage, (std::vector<int>{120, 180}));
    EXPECT_FLOAT_EQ(rpg->cooldownTime, 10);
    EXPECT_EQ(skills.passiveSkills[0]->maxLevel, 2);
    EXPECT_EQ(skills.passiveSkills[4]->maxLevel, 1);
}

}  // namespace
}  // namespace vx
