/*
 * Checks how a level's enemies are chosen, stored, brought back and eased, and how the game moves
 * from room to room. Tests fill in a scene config with slots, base health and a saved position,
 * build the scene, and compare the army standing there with the preference store and the save
 * file. The link between them is the composition text, stored under a key made of global level,
 * chapter and level: LoadLevel brings it back when it exists and composes a new one otherwise. The
 * later tests play a fight to its result, leave the result screen and follow the fade into the
 * replayed or the next room, where the lobby opens again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "fixtures/BattleSceneFixture.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelBar.h"
#include "game/battle/LevelController.h"
#include "game/battle/LocationSwitcher.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/EntityHealthIndicatorController.h"
#include "game/board/MergeEnemySlot.h"
#include "game/board/MergeGrid.h"
#include "game/core/GameEnvironment.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveFile.h"
#include "game/progression/PlayerLevelController.h"
#include "game/progression/ResultPanel.h"

namespace vx::testing {
namespace {

using Slots = std::vector<std::pair<int, int>>;

// The fallback text makes a missing key readable in a failure and different from every real
// composition.
std::string Stored(const std::string& key) {
    return PreferenceStore::Instance().GetString(key, "<none>");
}

// Counts over the whole list of kept log messages, not only those since the last call, so a text
// used here should be one that other steps do not log.
int CountMessages(const std::string& part) {
    const auto& messages = Log::Messages();
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
        return m.find(part) != std::string::npos;
    }));
}

/// What an enemy army looks like: type, level and place of each unit, in army order.
struct Placed {
    EntityType type;
    int level;
    Vector3 position;
    // Lets whole armies be compared as vectors. Type and level must match exactly; places may
    // differ by less than a millimetre, which absorbs rounding in the transforms.
    bool operator==(const Placed& o) const {
        return type == o.type && level == o.level && Vector3::Distance(position, o.position) < 1e-3f;
    }
};

// Copies the values out of the units, so the snapshot stays valid after the room is loaded again
// and other units stand in the army.
std::vector<Placed> Describe(const std::vector<Entity*>& army) {
    std::vector<Placed> out;
    for (const Entity* e : army) out.push_back({e->entityType, e->entityLevel, e->transform->position()});
    return out;
}

class LevelControllerTest : public BattleSceneFixture {
protected:
    /// The enemy army's health in all.
    int EnemyHealth() const {
        // Sums full health, not current health, so the total describes the army as composed,
        // whatever a fight has done to it.
        int total = 0;
        for (const Entity* e : game->enemyArmy) total += e->health;
        return total;
    }
    /// A fight lost at once: the player's two units fall, and the result is left for the lobby.
    void LoseWith(Entity* fighter, Entity* archer) {
        // The two units must be the whole player army; a third one standing would keep the fight
        // from being lost.
        game->StartFight();
        Kill(fighter);
        Kill(archer);
        ASSERT_TRUE(RunUntil([&] { return game->gameState == GameState::Result; }, 2));
        // The game stays in Result until the player leaves that screen, so without this the lobby
        // would never come.
        LeaveResult();
        // By the time the lobby opens the room has been loaded again and both units are alive on
        // their cells, so the helper can be called repeatedly to build up a streak.
        ASSERT_TRUE(RunUntil([&] { return game->gameState == GameState::Lobby; }, 3));
    }
};

// Unit bodies: fighters 100 × level, archers 90 × level; chapter coefficient 1.5.
struct ComposeCase {
    const char* name;
    friend void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }
    // Each pair is a slot's fighter priority and archer priority. The lowest number is filled
    // first, and 0 closes the slot to that type.
    Slots slots;
    int baseHealth;
    int globalLevel;
    const char* expected;  // "" = nothing stored
};

class ComposeTest : public LevelControllerTest, public ::testing::WithParamInterface<ComposeCase> {};

// Checks the composition twice: as the stored text, and as a text rebuilt from the units that
// really stand in the room. Both must equal the expected one, so neither storing nor placing can
// go wrong unnoticed.
TEST_P(ComposeTest, ArmyIsComposedFromTheBudgetStoredAndPlacedOnItsSlots) {
    const ComposeCase& c = GetParam();
    BattleSceneConfig config;
    config.enemySlots = c.slots;
    config.baseLevelHealth = c.baseHealth;
    config.save.currentGlobalLevel = c.globalLevel;
    Build(config);

    const std::string key = std::to_string(c.globalLevel) + "_0_0";
    EXPECT_EQ(level->CompositionKey(), key);
    // With nothing affordable there must be no key at all, not a key holding an empty text.
    if (*c.expected == '\0') {
        EXPECT_FALSE(PreferenceStore::Instance().HasKey(key));
        EXPECT_TRUE(game->enemyArmy.empty());
    } else {
        EXPECT_EQ(Stored(key), c.expected);
    }
    // The army stands on its slots, in slot order, facing the player, and the slots are free.
    std::string rebuilt;
    for (Entity* e : game->enemyArmy) {
        auto it = std::find_if(enemySlots.begin(), enemySlots.end(), [&](MergeEnemySlot* s) {
            return Vector3::Distance(s->transform->position(), e->transform->position()) < 1e-3f;
        });
        // Must hold before the slot's index is taken from the iterator below; an end iterator
        // would give a number that is no slot.
        ASSERT_NE(it, enemySlots.end());
        if (!rebuilt.empty()) rebuilt += ':';
        rebuilt +=
            EntityPoolName(e->entityType, e->entityLevel) + "_" + std::to_string(it - enemySlots.begin());
        EXPECT_LT(Quaternion::Angle(e->transform->rotation(), Quaternion::Euler(0, 180, 0)), 0.1f);
        EXPECT_TRUE(e->gameObject->activeInHierarchy());
    }
    EXPECT_EQ(rebuilt, c.expected);
    for (MergeEnemySlot* s : enemySlots) EXPECT_EQ(s->entity, nullptr);
    EXPECT_EQ(ActiveUnitBodies(), static_cast<int>(game->enemyArmy.size())) << "no stray unit left active";
}

// A unit fits when its health is at most 1.1 times the budget left. With 500 the allowance is 550,
// so FighterLVL5 (500) fits and FighterLVL6 (600) does not. In the case with 1500, FighterLVL10
// takes 1000 and leaves 500, and ArcherLVL6 (540) is the best archer within 550. With 50 the
// allowance is 55, below the cheapest body of 90.
INSTANTIATE_TEST_SUITE_P(
    Budgets, ComposeTest,
    ::testing::Values(
        // B = 500: a lone FighterLVL5 in the lead slot, split into two level-4 fighters.
        ComposeCase{"LevelZeroUsesTheBaseBudget", {{1, 0}, {2, 0}}, 500, 0, "FighterLVL4_0:FighterLVL4_1"},
        // B = 500 × 1.5² = 1125: FighterLVL10, then the 125 left buy a FighterLVL1.
        ComposeCase{
            "LevelOneUsesTheCoefficientSquared", {{1, 0}, {2, 0}}, 500, 1, "FighterLVL10_0:FighterLVL1_1"},
        ComposeCase{"LoneUnitStaysWithoutASecondFighterSlot", {{1, 0}}, 500, 0, "FighterLVL5_0"},
        ComposeCase{"LevelOneUnitIsNotSplit", {{1, 0}, {2, 0}}, 100, 0, "FighterLVL1_0"},
        // The slot closed to fighters takes the archer bought with what the fighter left.
        ComposeCase{
            "SlotClosedToFightersGetsOnlyArchers", {{0, 2}, {1, 0}}, 1500, 0, "ArcherLVL6_0:FighterLVL10_1"},
        // Equal ranks keep slot order: slot 1 leads, slot 2 takes the second fighter of the split.
        ComposeCase{
            "EqualPrioritiesKeepSlotOrder", {{2, 0}, {1, 0}, {1, 0}}, 500, 0, "FighterLVL4_1:FighterLVL4_2"},
        ComposeCase{"NothingAffordableStoresNothing", {{1, 2}, {2, 1}}, 50, 0, ""}),
    [](const ::testing::TestParamInfo<ComposeCase>& param) { return std::string(param.param.name); });

TEST_F(LevelControllerTest, ABodyWhoseHealthEqualsTheAllowanceIsAffordable) {
    BattleSceneConfig config;
    config.enemySlots = {{1, 0}, {2, 0}};
    config.baseLevelHealth = 1000;  // allowance 1000 × 1.1 = 1100 exactly
    config.unitHealth = [](EntityType type, int lvl) {
        // Far above the allowance at every level, so only fighters can be bought and the outcome
        // does not depend on which type is drawn.
        if (type == EntityType::Archer) return 5000;
        return lvl == 10 ? 1100 : 100 * lvl;
    };
    Build(config);
    // FighterLVL10 fits exactly and, alone, is split into two level-9 fighters; were the
    // boundary excluded, FighterLVL9 and a FighterLVL1 for the rest would stand there.
    EXPECT_EQ(Stored(level->CompositionKey()), "FighterLVL9_0:FighterLVL9_1");
}

TEST_F(LevelControllerTest, PlacementStopsAfterFifteenAttemptsWhateverTheBudgetLeft) {
    BattleSceneConfig config;
    // Twenty slots, all open to both types with priorities from 1 to 20, so a lack of slots cannot
    // be what stops the placement.
    for (int i = 0; i < 20; ++i) config.enemySlots.push_back({i + 1, 20 - i});
    config.baseLevelHealth = 5000;  // enough for fifty bodies
    // One more copy of each body than there are attempts, so the pool cannot run out first, even
    // if the same body were drawn each time.
    config.unitCopies = 16;
    config.unitHealth = [](EntityType, int) { return 100; };
    Build(config);
    EXPECT_EQ(game->enemyArmy.size(), 15u) << "every attempt places one unit, and there are fifteen";
}

TEST_F(LevelControllerTest, EmptyArmyFromATinyBudgetIsWonAtOnce) {
    BattleSceneConfig config;
    config.baseLevelHealth = 50;  // A = 55, below both level-1 bodies
    Build(config);
    AddPlayerUnit(EntityType::Fighter, 1, 0);
    game->StartFight();
    // Half a second is ample: an empty army is found in the fight's first cycle, which waits 0.2
    // s.
    ASSERT_TRUE(RunUntil([&] { return game->gameState != GameState::Fight; }, 0.5));
    EXPECT_EQ(game->resultType, ResultGameType::Win);
}

// The third unit's type is decided by chance but its level is not, so repeated seeds must give
// exactly two compositions.
TEST_F(LevelControllerTest, FewSlotsLeftTakeTheHighestLevelThatStillFits) {
    BattleSceneConfig config;
    config.enemySlots = {{1, 0}, {2, 0}, {0, 1}, {0, 2}};
    config.baseLevelHealth = 2500;
    Build(config);
    // FighterLVL10 and ArcherLVL10 leave B = 600 (A = 660); the third unit is the strongest of
    // the flipped type that fits: FighterLVL6 (600) or ArcherLVL7 (630), never a random lower one.
    const std::set<std::string> allowed{"FighterLVL10_0:FighterLVL6_1:ArcherLVL10_2",
                                        "FighterLVL10_0:ArcherLVL10_2:ArcherLVL7_3"};
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        // Without this, LoadLevel would bring back the composition stored by the pass before, and
        // the new seed would change nothing.
        PreferenceStore::Instance().DeleteKey(level->CompositionKey());
        Random::InitState(seed);
        level->LoadLevel();
        const std::string composition = Stored(level->CompositionKey());
        EXPECT_TRUE(allowed.count(composition)) << composition;
        seen.insert(composition);
        // The third unit uses up the 600 that were left, at 600 or 630, so one of the four slots
        // stays empty. The count also shows that the army of the previous pass has gone back to
        // the pool.
        EXPECT_EQ(ActiveUnitBodies(), 3);
    }
    EXPECT_EQ(seen.size(), 2u) << "both coin-flip outcomes should occur";
}

TEST_F(LevelControllerTest, NoUnitEverStandsOnASlotClosedToItsType) {
    BattleSceneConfig config;
    // Slots 0, 3, 6 and 9 are closed to fighters and slots 1, 5 and 9 to archers, so slot 9 takes
    // nobody and must stay empty.
    for (int i = 0; i < 10; ++i)
        config.enemySlots.push_back({i % 3 == 0 ? 0 : i + 1, i % 4 == 1 ? 0 : 10 - i});
    config.baseLevelHealth = 400;
    Build(config);
    for (int global = 0; global < 16; ++global) {
        // The global level is part of the key, so each new value composes an army of its own from
        // a larger budget; only level 0 was already stored while the scene was built.
        level->currentGlobalLevel = global;
        Random::InitState(static_cast<uint32_t>(100 + global));
        level->LoadLevel();
        for (Entity* e : game->enemyArmy) {
            auto it = std::find_if(enemySlots.begin(), enemySlots.end(), [&](MergeEnemySlot* s) {
                return Vector3::Distance(s->transform->position(), e->transform->position()) < 1e-3f;
            });
            ASSERT_NE(it, enemySlots.end());
            // Reads the priority that belongs to the unit's own type: a slot closed to the other
            // type is no error.
            const int priority =
                e->entityType == EntityType::Fighter ? (*it)->fighterPriority : (*it)->archerPriority;
            EXPECT_GE(priority, 1) << "level " << global << ": " << Stored(level->CompositionKey());
        }
        EXPECT_EQ(ActiveUnitBodies(), static_cast<int>(game->enemyArmy.size()));
    }
}

// A stored text is read entry by entry. A bad entry costs only itself and one log message, and the
// good ones around it still take their places.
TEST_F(LevelControllerTest, StoredCompositionComesBackWithBadEntriesSkipped) {
    // Stored before Build, because the level is loaded while the scene is built. The bad entries
    // are, in order, an unknown unit, a slot that is no number, a slot beyond the list, slot 3
    // used a second time, a pooled object that is no unit, and a unit without a slot.
    PreferenceStore::Instance().SetString("0_0_0",
                                          "ArcherLVL2_1:FighterLVL3_0:BogusLVL1_2:ArcherLVL2_x:FighterLVL2_"
                                          "99:ArcherLVL4_3:FighterLVL1_3:FlyCoin_4:"
                                          "FighterLVL1::");
    Build();
    ASSERT_EQ(game->enemyArmy.size(), 3u);
    // The army comes out in slot order 0, 1, 3, although the text names slot 1 first. On the
    // doubly used slot 3 the earlier entry, the archer, wins.
    EXPECT_EQ(Describe(game->enemyArmy), (std::vector<Placed>{
                                             {EntityType::Fighter, 3, enemySlots[0]->transform->position()},
                                             {EntityType::Archer, 2, enemySlots[1]->transform->position()},
                                             {EntityType::Archer, 4, enemySlots[3]->transform->position()},
                                         }));
    // One message for each of the six bad entries; the empty pieces after the closing colons are
    // passed over silently.
    EXPECT_EQ(CountMessages("skipped"), 6);
    EXPECT_EQ(ActiveUnitBodies(), 3);
    // The coin named in the text exists in the pool but must not have been brought into the room.
    EXPECT_TRUE(ActiveCoins().empty());
}

// Follows a lost fight all the way round: result screen, the wait for the player, fade, and the
// same room again with the same army, the same stored text and an unchanged position.
TEST_F(LevelControllerTest, LostFightReplaysTheRoomWithTheSameEnemies) {
    BattleSceneConfig config;
    config.save.currentGlobalLevel = 3;
    config.save.currentLevel = 1;
    Build(config);
    Entity* fighter = AddPlayerUnit(EntityType::Fighter, 2, 0);
    Entity* archer = AddPlayerUnit(EntityType::Archer, 1, 4);
    // Taken before the fight as plain values, to be compared with the army that stands there after
    // the reload.
    const std::vector<Placed> enemies = Describe(game->enemyArmy);
    ASSERT_GE(enemies.size(), 2u);
    const std::string composition = Stored(level->CompositionKey());

    game->StartFight();
    Kill(fighter);
    Kill(archer);
    ASSERT_TRUE(RunUntil([&] { return game->gameState == GameState::Result; }, 2));
    EXPECT_EQ(game->resultType, ResultGameType::Lose);
    EXPECT_TRUE(resultPanel->gameObject->activeInHierarchy());
    EXPECT_TRUE(indicators->allIndicators.empty());
    Run(1);
    EXPECT_EQ(game->gameState, GameState::Result) << "the room waits for the player to leave the result";

    LeaveResult();
    Random::InitState(777);  // a newly composed army would differ
    Run(0.2);
    EXPECT_TRUE(fade->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return game->gameState == GameState::Lobby; }, 2));

    EXPECT_EQ(Describe(game->enemyArmy), enemies);
    EXPECT_EQ(Stored(level->CompositionKey()), composition);
    EXPECT_EQ(level->currentGlobalLevel, 3);
    EXPECT_EQ(level->currentLevel, 1);
    EXPECT_FALSE(resultPanel->isCompleted);
    EXPECT_FALSE(fade->activeSelf());
    EXPECT_TRUE(ui->lobbyPanel->activeInHierarchy());
    EXPECT_LT(
        Vector3::Distance(fighter->transform->position(), grid->_allGridSlots[0]->transform->position()),
        1e-3f);
    EXPECT_LT(Vector3::Distance(archer->transform->position(), grid->_allGridSlots[4]->transform->position()),
              1e-3f);
    // The fallen stand on their cells alive again, agents off, ready for the next try.
    for (Entity* unit : {fighter, archer}) {
        EXPECT_FALSE(unit->isDeath);
        EXPECT_EQ(unit->currentHealth, unit->health);
        EXPECT_FALSE(unit->agent->enabled());
    }
    // Two player units and one army: a body of the beaten round left active would raise the count.
    EXPECT_EQ(ActiveUnitBodies(), 2 + static_cast<int>(enemies.size()));
}

// A losing streak on one level eases its enemies from the third loss in a row, against the
// player's board when that is weaker than the level's budget; a won level ends the streak.
TEST_F(LevelControllerTest, ALosingStreakEasesTheReplayAndAWinEndsIt) {
    BattleSceneConfig config;
    config.save.currentGlobalLevel = 3;
    config.save.currentLevel = 1;
    Build(config);
    Entity* fighter = AddPlayerUnit(EntityType::Fighter, 2, 0);
    Entity* archer = AddPlayerUnit(EntityType::Archer, 1, 4);
    // Fighter level 2 and archer level 1 make 200 + 90 = 290, less than the level's own army, so
    // the easing is measured against this board.
    const int board = fighter->health + archer->health;
    EXPECT_EQ(level->LosingStreak(), 0) << "a game without the preferences has no streak";
    const std::vector<Placed> whole = Describe(game->enemyArmy);
    const int wholeHealth = EnemyHealth();
    ASSERT_GT(wholeHealth, board);

    // Losses below the threshold: the streak is counted already, but the ease stays at 1 and the
    // stored army is used again.
    for (int loss = 1; loss < LevelController::EASE_FROM_LOSSES; ++loss) {
        LoseWith(fighter, archer);
        EXPECT_EQ(level->LosingStreak(), loss);
        EXPECT_FLOAT_EQ(level->BudgetEase(), 1.0f);
        EXPECT_EQ(Describe(game->enemyArmy), whole) << loss << " losses: the same enemies come back";
    }

    std::vector<int> eased;
    for (int loss = LevelController::EASE_FROM_LOSSES; loss <= LevelController::EASE_FROM_LOSSES + 2;
         ++loss) {
        LoseWith(fighter, archer);
        EXPECT_EQ(level->LosingStreak(), loss);
        // The first eased loss multiplies the budget by EASE_STEP once, the next by its square,
        // the one after by its cube.
        EXPECT_FLOAT_EQ(level->BudgetEase(),
                        std::pow(LevelController::EASE_STEP,
                                 static_cast<float>(loss - LevelController::EASE_FROM_LOSSES + 1)));
        eased.push_back(EnemyHealth());
        // The eased budget is measured against the weaker board, with the composer's 10 % slack.
        EXPECT_LE(eased.back(), board * level->BudgetEase() * 1.1f + 1) << loss << " losses";
    }
    // Not a strict comparison: health comes in whole bodies, so a slightly smaller budget may
    // still buy the same army.
    EXPECT_GE(eased.front(), eased.back());
    // The level the streak belongs to is stored beside the count, as the global level.
    EXPECT_EQ(PreferenceStore::Instance().GetInt("LosingStreakLevel", -1), 3);

    // A win: the next level is composed from its whole budget and the streak is gone.
    level->NextLevel();
    EXPECT_EQ(level->LosingStreak(), 0);
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("LosingStreak"));
    // The next level's budget is higher by the chapter coefficient of 1.5, and no ease from the
    // lost level may lower it.
    EXPECT_GT(EnemyHealth(), wholeHealth);
}

// The consolation of a losing streak: the eased replay's kills pay gold as the level's own army
// would (scaled by its health over the eased army's), so a lost level costs fights, not gold.
TEST_F(LevelControllerTest, AnEasedReplayPaysItsKillsAsTheLevelsOwnArmyWould) {
    BattleSceneConfig config;
    config.save.currentGlobalLevel = 3;
    config.save.currentLevel = 1;
    Build(config);
    // Every level's range now holds only 10, so any difference in what a kill pays comes from the
    // scale.
    game->moneyMin.fill(10);
    game->moneyMax.fill(11);
    // No orbs: the kills below are paid in the lobby, and a fight would wait for orbs in flight.
    for (ObjectToPool& entry : pool->_objectToPool) {
        if (entry.name == "ExperienceOrb") entry.name = "RenamedOrb";
    }
    Entity* fighter = AddPlayerUnit(EntityType::Fighter, 2, 0);
    Entity* archer = AddPlayerUnit(EntityType::Archer, 1, 4);
    // Measures a payment as the difference in gold. The enemy is paid for but not felled, so the
    // army stays complete and the same unit can be used again after each reload.
    auto killPays = [&] {
        const int before = game->wallet.Gold();
        game->KillEnemy(game->enemyArmy.front());
        return game->wallet.Gold() - before;
    };
    const int own = EnemyHealth();
    EXPECT_FLOAT_EQ(level->KillGoldScale(), 1.0f);
    EXPECT_EQ(killPays(), 10) << "the level's own army pays as the sheet says";

    for (int loss = 1; loss < LevelController::EASE_FROM_LOSSES; ++loss) {
        LoseWith(fighter, archer);
        EXPECT_FLOAT_EQ(level->KillGoldScale(), 1.0f) << loss << " losses: the same enemies, the same gold";
    }
    for (int loss = LevelController::EASE_FROM_LOSSES; loss <= LevelController::EASE_FROM_LOSSES + 1;
         ++loss) {
        LoseWith(fighter, archer);
        const int eased = EnemyHealth();
        // The scale is above 1 only if the army really became weaker; otherwise the checks below
        // would prove nothing.
        ASSERT_LT(eased, own) << loss << " losses";
        // The scale is the own army's health over the eased one's: if 900 were eased to 300, it
        // would be 3 and a kill would pay 30 in place of 10.
        const float scale = static_cast<float>(own) / static_cast<float>(eased);
        EXPECT_FLOAT_EQ(level->KillGoldScale(), scale) << loss << " losses";
        // Rounds halves to even, as the payment itself does, and multiplies as double, so the
        // expected figure cannot be off by one.
        EXPECT_EQ(killPays(), static_cast<int>(std::nearbyint(10 * static_cast<double>(scale))))
            << loss << " losses";
    }

    // Restarted in the middle of the streak: the stored eased army comes back with its scale.
    const float scale = level->KillGoldScale();
    // Composes nothing new: the eased army is still stored under this level's key, and its scale
    // has to come back with it.
    level->LoadLevel();
    EXPECT_FLOAT_EQ(level->KillGoldScale(), scale);

    level->NextLevel();
    EXPECT_FLOAT_EQ(level->KillGoldScale(), 1.0f) << "a won level ends the consolation";
    EXPECT_EQ(killPays(), 10);
}

// One step forward or back: the position before, the position expected after, and whether the
// player's level and experience start over, which happens when the step changes the chapter.
struct StepCase {
    const char* name;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
    bool forward;
    int chapter, levelIndex, global, loop;
    int toChapter, toLevel, toGlobal, toLoop;
    bool playerReset;
};

class LevelStepTest : public LevelControllerTest, public ::testing::WithParamInterface<StepCase> {};

// Runs one step and then looks at each place that shows or keeps the position: the controller, the
// rooms, the level bar, the lobby text, the stored composition and the save file.
TEST_P(LevelStepTest, StepMovesThePositionShowsTheRoomAndSaves) {
    const StepCase& c = GetParam();
    BattleSceneConfig config;
    // Two chapters with two levels and one level: three steps go through every kind of boundary
    // and back to the start.
    config.chapterLevels = {2, 1};
    config.save.currentChapter = c.chapter;
    config.save.currentLevel = c.levelIndex;
    config.save.currentGlobalLevel = c.global;
    config.save.levelLoop = c.loop;
    Build(config);
    // Values that differ from the 1 and 100 of a fresh start, so both a reset and its absence can
    // be seen.
    playerLevel->currentLevel = 4;
    playerLevel->currentExperience = 700;
    // Looked up before the step, since GetCurrectChapter answers for the chapter the controller is
    // in at the time of the call.
    GameObject* oldRoom =
        locations->Get(level->GetCurrectChapter().levels[static_cast<size_t>(c.levelIndex)].room);
    ASSERT_TRUE(oldRoom->activeSelf());

    if (c.forward) {
        level->NextLevel();
    } else {
        level->PrevLevel();
    }

    EXPECT_EQ(level->currentChapter, c.toChapter);
    EXPECT_EQ(level->currentLevel, c.toLevel);
    EXPECT_EQ(level->currentGlobalLevel, c.toGlobal);
    EXPECT_EQ(level->levelLoop, c.toLoop);
    EXPECT_EQ(playerLevel->currentLevel, c.playerReset ? 1 : 4);
    EXPECT_EQ(playerLevel->currentExperience, c.playerReset ? 100 : 700);

    GameObject* newRoom =
        locations->Get(level->GetCurrectChapter().levels[static_cast<size_t>(c.toLevel)].room);
    EXPECT_TRUE(newRoom->activeSelf());
    // Two levels may share a room; then it simply stays shown, and expecting it to be hidden would
    // be wrong.
    if (newRoom != oldRoom) {
        EXPECT_FALSE(oldRoom->activeSelf());
    }
    EXPECT_EQ(levelBar->levelText->text, "CHAPTER " + std::to_string(c.toChapter + 1));
    // The bar shows the levels already behind the player in this chapter: at index 1 of 2 it is
    // half full, and at index 0 it is empty.
    EXPECT_FLOAT_EQ(levelBar->fillLine->fillAmount,
                    static_cast<float>(c.toLevel) /
                        static_cast<float>(config.chapterLevels[static_cast<size_t>(c.toChapter)]));
    EXPECT_EQ(ui->levelText->text, "LEVEL " + std::to_string(c.toLevel + 1));
    EXPECT_TRUE(PreferenceStore::Instance().HasKey(level->CompositionKey())) << "the new level was composed";

    SaveData saved;
    ASSERT_EQ(SaveFile::Read(GameEnvironment::SaveFilePath(), saved), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(saved.currentChapter, c.toChapter);
    EXPECT_EQ(saved.currentLevel, c.toLevel);
    EXPECT_EQ(saved.currentGlobalLevel, c.toGlobal);
    EXPECT_EQ(saved.levelLoop, c.toLoop);
}

// levelLoop changes only where the whole list wraps: forward from the last chapter it goes from 0
// to 1, and back from the very first level from 1 to 0. The global level always moves by one.
INSTANTIATE_TEST_SUITE_P(
    Steps, LevelStepTest,
    ::testing::Values(StepCase{"WithinAChapter", true, 0, 0, 0, 0, 0, 1, 1, 0, false},
                      StepCase{"IntoTheNextChapter", true, 0, 1, 1, 0, 1, 0, 2, 0, true},
                      StepCase{"LastChapterWrapsToTheFirst", true, 1, 0, 2, 0, 0, 0, 3, 1, true},
                      StepCase{"BackWithinAChapter", false, 0, 1, 4, 1, 0, 0, 3, 1, false},
                      StepCase{"BackBeforeTheFirstChapter", false, 0, 0, 3, 1, 1, 0, 2, 0, true}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

struct WinCase {
    const char* name;
    friend void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }
    // The first chapter's length decides the case: with {1, 2} its only level is won and the
    // chapter changes, with {3, 2} two more levels follow.
    std::vector<int> chapterLevels;
    bool chapterChanges;
};

class NextRoomTest : public LevelControllerTest, public ::testing::WithParamInterface<WinCase> {};

// Checks the order of events after a win: the survivors walk out, the result appears, the game
// waits for the player, the screen fades, the position moves on, the fallen are revived, and the
// whole board walks in before the lobby opens.
TEST_P(NextRoomTest, WonFightWalksOutWaitsForTheResultAndWalksIntoTheNextRoom) {
    const WinCase& c = GetParam();
    BattleSceneConfig config;
    config.chapterLevels = c.chapterLevels;
    config.baseLevelHealth = 10;  // no enemies: the fight is won at once
    Build(config);
    Entity* fighter = AddPlayerUnit(EntityType::Fighter, 1, 0);
    Entity* archer = AddPlayerUnit(EntityType::Archer, 1, 1);
    game->StartFight();
    // Felled before the first cycle ends. The win still comes, and the test then has one unit that
    // walks out and one that has to be revived.
    Kill(archer);
    ASSERT_TRUE(RunUntil([&] { return game->gameState == GameState::Result; }, 1));

    // The survivor walks out to the very spot; the dead unit's agent is off.
    EXPECT_TRUE(fighter->agent->enabled());
    EXPECT_EQ(fighter->agent->stoppingDistance, 0);
    EXPECT_EQ(fighter->agent->destination().z, nextRoom->position().z);
    EXPECT_FALSE(archer->agent->enabled());
    // The result screen has to open between 2.2 s and 2.6 s after the state changed; the two
    // checks enclose that moment.
    Run(2.2);
    EXPECT_FALSE(resultPanel->gameObject->activeInHierarchy()) << "the result waits for the walk";
    Run(0.4);
    EXPECT_TRUE(resultPanel->gameObject->activeInHierarchy());
    EXPECT_TRUE(indicators->allIndicators.empty());
    Run(1);
    EXPECT_EQ(level->currentGlobalLevel, 0) << "nothing moves on before the player leaves the result";

    LeaveResult();
    ASSERT_TRUE(RunUntil([&] { return fade->activeSelf(); }, 0.2));
    // The fade is up before the level changes, so the exchange of rooms happens behind it.
    ASSERT_TRUE(RunUntil([&] { return level->currentGlobalLevel == 1; }, 1));
    EXPECT_EQ(level->currentChapter, c.chapterChanges ? 1 : 0);
    EXPECT_FALSE(archer->isDeath) << "the fallen come along to the next room";
    EXPECT_EQ(archer->currentHealth, archer->health);
    ASSERT_TRUE(RunUntil([&] { return game->gameState == GameState::Lobby; }, 15));

    // Cell 1 holds the archer that fell, so this also shows that a revived unit walks in and
    // reaches its cell.
    for (int cell : {0, 1}) {
        Entity* unit = grid->_allGridSlots[static_cast<size_t>(cell)]->entity;
        EXPECT_LT(Vector3::Distance(unit->transform->position(),
                                    grid->_allGridSlots[static_cast<size_t>(cell)]->transform->position()),
                  0.5f);
        EXPECT_LT(unit->agent->velocity().Magnitude(), 0.1f);
    }
    EXPECT_TRUE(ui->lobbyPanel->activeInHierarchy());
    EXPECT_FALSE(fade->activeSelf());
    EXPECT_FLOAT_EQ(levelBar->fillLine->fillAmount,
                    static_cast<float>(level->currentLevel) /
                        static_cast<float>(level->GetCurrectChapter().levels.size()));
    // Only a new chapter opens the rewarded skill offer, which pauses the game.
    EXPECT_EQ(Time::timeScale(), c.chapterChanges ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rooms, NextRoomTest,
                         ::testing::Values(WinCase{"LastLevelOfAChapter", {1, 2}, true},
                                           WinCase{"WithinAChapter", {3, 2}, false}),
                         [](const ::testing::TestParamInfo<WinCase>& param) {
                             return std::string(param.param.name);
                         });

/// A full board walks into the next room as one crowd from one doorway; those held up behind the
/// others must still end on their cells, and the lobby opens only once every unit has settled.
TEST_F(LevelControllerTest, FullBoardWalkingIntoTheNextRoomEndsWithEveryUnitOnItsCell) {
    BattleSceneConfig config;
    config.baseLevelHealth = 10;  // no enemies: the fight is won at once
    Build(config);
    // Types alternate and levels go 1, 2, 3 and around again, so the crowd on the full board is a
    // mixed one.
    for (int cell = 0; cell < static_cast<int>(grid->_allGridSlots.size()); ++cell)
        AddPlayerUnit(cell % 2 == 0 ? EntityType::Fighter : EntityType::Archer, 1 + cell % 3, cell);
    game->StartFight();
    ASSERT_TRUE(RunUntil([&] { return game->gameState == GameState::Result; }, 1));
    ASSERT_TRUE(RunUntil([&] { return resultPanel->gameObject->activeInHierarchy(); }, 5));
    LeaveResult();
    // Twenty seconds is a limit, not a wait: RunUntil returns as soon as the lobby opens.
    ASSERT_TRUE(RunUntil([&] { return game->gameState == GameState::Lobby; }, 20));

    for (MergeSlot* slot : grid->_allGridSlots) {
        ASSERT_NE(slot->entity, nullptr);
        EXPECT_LT(Vector3::Distance(slot->entity->transform->position(), slot->transform->position()), 0.3f)
            << "the unit of cell " << slot->slotIndex << " stopped short of it";
        // An agent still switched on would mean that the lobby opened before this unit had
        // settled.
        EXPECT_FALSE(slot->entity->agent->enabled()) << "cell " << slot->slotIndex << " was still walking";
    }
}

// First the saved position is followed into the room, the bar and the composition key, then
// balance tables are applied to the running level.
TEST_F(LevelControllerTest, RestoreShowsTheSavedRoomAndBarAndBalanceReplacesWhatItHolds) {
    BattleSceneConfig config;
    config.save.currentChapter = 1;
    config.save.currentLevel = 2;
    config.save.currentGlobalLevel = 5;
    config.save.levelLoop = 2;
    Build(config);
    EXPECT_EQ(level->currentChapter, 1);
    EXPECT_EQ(level->currentLevel, 2);
    EXPECT_EQ(level->currentGlobalLevel, 5);
    EXPECT_EQ(level->levelLoop, 2);
    // Child i of the switcher is room i: chapter 1, level 2 plays in Junk03.
    EXPECT_EQ(locations->Get(LocationName::Junk03)->name, "Junk03");
    EXPECT_EQ(locations->Get(LocationName::Park10)->name, "Park10");
    // Goes through every room, so it proves both that the saved one is shown and that no other is
    // left on.
    for (int i = 0; i < LOCATION_COUNT; ++i)
        EXPECT_EQ(locations->locations[static_cast<size_t>(i)]->activeSelf(),
                  i == static_cast<int>(LocationName::Junk03));
    EXPECT_EQ(levelBar->levelText->text, "CHAPTER 2");
    // Level index 2 in a chapter of three levels.
    EXPECT_FLOAT_EQ(levelBar->fillLine->fillAmount, 2.0f / 3.0f);
    // The key's parts are the global level 5, the chapter index 1 and the level index 2.
    EXPECT_TRUE(PreferenceStore::Instance().HasKey("5_1_2"));

    Run(1);
    // The level's clock runs in the lobby too; no fight has been started here.
    EXPECT_NEAR(level->timeInLevel, 1.0f, 0.02f);

    // Names in the table count chapters from 1, the list from 0, so Chapter 2 is levelChapters[1].
    // Base health becomes a whole number, 1234.5 to 1234, while the coefficients stay floats.
    level->OnBalanceLoaded(
        {{"BASE HP", 1234.5f}, {"Chapter 2 coefficient", 1.3f}, {"Chapter 1 money coefficient", 2.5f}});
    EXPECT_EQ(level->baseLevelHealth, 1234);
    // The table held only the money value for the first chapter and only the level value for the
    // second; the other one of each keeps what it had.
    EXPECT_FLOAT_EQ(level->levelChapters[0].levelCoefficient, 1.5f);
    EXPECT_FLOAT_EQ(level->levelChapters[0].moneyCoefficient, 2.5f);
    EXPECT_FLOAT_EQ(level->levelChapters[1].levelCoefficient, 1.3f);
    EXPECT_FLOAT_EQ(level->levelChapters[1].moneyCoefficient, 1.0f);
    level->OnBalanceLoaded({});
    EXPECT_EQ(level->baseLevelHealth, 1234) << "a missing key keeps the value";
}

// A saved position past the end is pulled back to the last chapter and then to that chapter's last
// level: chapter 5 becomes 1 and level 9 becomes 2, with one log message for each.
TEST_F(LevelControllerTest, SavedPositionBeyondTheChapterListPlaysTheNearestLevel) {
    BattleSceneConfig config;
    config.save.currentChapter = 5;
    config.save.currentLevel = 9;
    Build(config);
    EXPECT_EQ(level->currentChapter, 1);
    EXPECT_EQ(level->currentLevel, 2);
    EXPECT_EQ(CountMessages("does not exist"), 2);
    // The corrected position must be a level that can be played, not merely a valid pair of
    // numbers.
    EXPECT_FALSE(game->enemyArmy.empty());
}

}  // namespace
}  // namespace vx::testing
