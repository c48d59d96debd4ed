/*
 * Drives battles through a scene fixture and checks what they leave behind: armies and their aim,
 * the result, gold, experience, the saved money, vibration and requests for interstitials. Most
 * tests build a room without enemies, add just the units they need, call StartFight and then move
 * game time on with Run or RunUntil until the state is no longer Fight. Felling a unit and paying
 * for it are separate steps here: Kill makes a unit dead, while KillEnemy on the controller pays
 * the gold and sends out the coins and orbs. Several tests therefore use only one of the two.
 */
#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/Vibration.h"
#include "engine/store/PreferenceStore.h"
#include "fixtures/BattleSceneFixture.h"
#include "fixtures/BundledBalance.h"
#include "game/ads/MediationAds.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/EntityHealthIndicatorController.h"
#include "game/board/MergeGrid.h"
#include "game/core/GameEnvironment.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveFile.h"
#include "game/progression/ExperienceOrb.h"
#include "game/progression/FlyCoin.h"
#include "game/progression/PlayerLevelController.h"

namespace vx::testing {
namespace {

/// A room whose own level composes no enemies (the budget is below every unit), so each test
/// puts exactly the enemies it needs.
class GameControllerTest : public BattleSceneFixture {
protected:
    // The config is a copy, so its base health can be overwritten whatever the caller put there. A
    // failed ASSERT ends only this helper, not the test that called it.
    void BuildEmptyRoom(BattleSceneConfig config = {}) {
        config.baseLevelHealth = 10;
        Build(config);
        ASSERT_TRUE(game->enemyArmy.empty());
    }
    // Counts every state but Fight as decided, so the answer means something only once StartFight
    // has run.
    bool Decided() const { return game->gameState != GameState::Fight; }
};

// The units are added for cells 7, 0 and 3 in that order, so an army listed in order of creation
// would fail the comparison below.
TEST_F(GameControllerTest, StartFightTakesTheBoardInCellOrderAndReadiesBothArmies) {
    BuildEmptyRoom();
    Entity* onCell7 = AddPlayerUnit(EntityType::Archer, 2, 7);
    Entity* onCell0 = AddPlayerUnit(EntityType::Fighter, 1, 0);
    Entity* onCell3 = AddPlayerUnit(EntityType::Fighter, 3, 3);
    Entity* enemy = AddEnemy(EntityType::Fighter, 2, {0, 0, 6});
    onCell0->currentHealth = 1;  // left over from an earlier fight
    // Set wrong on purpose: StartFight has to mark the sides itself.
    enemy->isEnemy = false;
    // The 42 here and the 99 of fight gold below are leftovers that make the two resets visible.
    level->timeInLevel = 42;
    game->wallet.Restore(game->wallet.Gold(), game->wallet.Visible(), 99);

    game->StartFight();

    EXPECT_EQ(game->gameState, GameState::Fight);
    EXPECT_EQ(game->wallet.FightGold(), 0);
    EXPECT_EQ(level->timeInLevel, 0);
    EXPECT_EQ(game->playerArmy, (std::vector<Entity*>{onCell0, onCell3, onCell7}));
    for (Entity* unit : game->playerArmy) EXPECT_FALSE(unit->isEnemy);
    EXPECT_TRUE(enemy->isEnemy);
    EXPECT_EQ(onCell0->currentHealth, onCell0->health);
    EXPECT_EQ(enemy->currentHealth, enemy->health);
    EXPECT_TRUE(ui->skillButtons->activeInHierarchy());
    EXPECT_TRUE(ui->inGamePanel->activeInHierarchy());
    EXPECT_FALSE(ui->lobbyPanel->activeInHierarchy());
    // Three player units and one enemy: each gets an indicator of its own.
    EXPECT_EQ(indicators->allIndicators.size(), 4u);
    // The battle routine aims at once: every unit has an opponent and a walking agent.
    EXPECT_EQ(onCell0->targetEnemy, enemy);
    EXPECT_TRUE(onCell0->agent->enabled());
    EXPECT_NE(enemy->targetEnemy, nullptr);
}

TEST_F(GameControllerTest, EmptyEnemyArmyIsWonOnTheFirstCycle) {
    BuildEmptyRoom();
    AddPlayerUnit(EntityType::Fighter, 1, 0);
    game->StartFight();
    Run(0.15);
    EXPECT_EQ(game->gameState, GameState::Fight);  // the cycle waits 0.1 s twice first
    // The first 0.15 s falls short of the 0.2 s of waits; the second brings the total to 0.3 s and
    // past them.
    Run(0.15);
    EXPECT_EQ(game->gameState, GameState::Result);
    EXPECT_EQ(game->resultType, ResultGameType::Win);
}

// One row of the outcome table: who falls during the first cycle, and what the fight has come to
// by the end of the second. When decided is false the result is not compared, so its value in that
// row has no effect.
struct OutcomeCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
    // instead of its raw bytes.
    friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
    bool killPlayer;
    bool killEnemy;
    bool decided;
    ResultGameType result;
};

class FightOutcomeTest : public GameControllerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(FightOutcomeTest, DeathsDuringACycleAreSeenInTheNextOneAndTheWinIsTestedFirst) {
    const OutcomeCase& c = GetParam();
    BuildEmptyRoom();
    Entity* player = AddPlayerUnit(EntityType::Fighter, 1, 0);
    Entity* enemy = AddEnemy(EntityType::Fighter, 1, {0, 0, 20});
    game->StartFight();
    Run(0.05);  // inside the first cycle's waits
    if (c.killPlayer) Kill(player);
    if (c.killEnemy) Kill(enemy);
    // Brings the clock to 0.3 s, beyond the first cycle's 0.2 s of waits but short of the second
    // cycle's end at about 0.4 s.
    Run(0.25);
    EXPECT_EQ(game->gameState, GameState::Fight) << "the first cycle counted both sides alive";
    // At 0.65 s the second cycle is over, so a death it has seen must have settled the fight.
    Run(0.35);
    EXPECT_EQ(Decided(), c.decided);
    if (c.decided) {
        EXPECT_EQ(game->resultType, c.result);
    }
}

// BothSidesGone is the row that fixes the order of the tests: with the loss tested first it would
// end as Lose.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FightOutcomeTest,
    ::testing::Values(OutcomeCase{"BothSidesGone", true, true, true, ResultGameType::Win},
                      OutcomeCase{"PlayerGone", true, false, true, ResultGameType::Lose},
                      OutcomeCase{"EnemyGone", false, true, true, ResultGameType::Win},
                      OutcomeCase{"BothAlive", false, false, false, ResultGameType::Lose}),
    [](const ::testing::TestParamInfo<OutcomeCase>& param) { return std::string(param.param.name); });

// A fight whose enemies are all dead must stay in Fight while experience orbs are still on their
// way, so that their experience is counted before the result comes.
TEST_F(GameControllerTest, OrbsInFlightHoldTheResultUntilTheLastHasLanded) {
    BuildEmptyRoom();
    AddPlayerUnit(EntityType::Fighter, 1, 0);
    // A level-1 enemy pays too little experience for a level-up, whose picker would pause the game.
    Entity* enemy = AddEnemy(EntityType::Fighter, 1, {0, 0, 20});
    game->StartFight();
    Kill(enemy);
    game->KillEnemy(enemy);
    int experience = 0;
    // Added up before the orbs fly, because they carry the amounts and are gone from the active
    // list once they have landed.
    for (ExperienceOrb* orb : ActiveOrbs()) experience += orb->experienceCount;
    ASSERT_GT(playerLevel->flyingOrbs, 0);

    double lastInFlight = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition doubles as a probe: each time it is polled with an orb still in the
            // air it notes the time, so the last value kept is the latest moment seen before the
            // final landing.
            if (playerLevel->flyingOrbs > 0) lastInFlight = Time::time();
            return Decided();
        },
        10));
    EXPECT_EQ(playerLevel->flyingOrbs, 0);
    EXPECT_GT(lastInFlight, 0.3) << "the orbs must outlast a cycle for this to mean anything";
    // After the last landing at least one 0.1 s wait has to pass before the result; the small
    // tolerance absorbs rounding in the summed frame times.
    EXPECT_GE(Time::time() - lastInFlight, 0.1 - 1e-6);
    EXPECT_EQ(game->resultType, ResultGameType::Win);
    // The player starts with 100 experience, and the orbs add exactly what they carried.
    EXPECT_EQ(playerLevel->currentExperience, 100 + experience);
}

// The count of flying orbs may include only those the pool really handed out. An orb counted but
// never launched would never land, and the fight would wait for it without end.
TEST_F(GameControllerTest, OrbsThePoolCannotGiveAreNotWaitedFor) {
    BuildEmptyRoom();
    for (ObjectToPool& entry : pool->_objectToPool) {
        // Objects are asked for by name, so renaming the entry makes the pool unable to give an
        // orb while everything else works as usual.
        if (entry.name == "ExperienceOrb") entry.name = "RenamedOrb";
    }
    AddPlayerUnit(EntityType::Fighter, 1, 0);
    Entity* enemy = AddEnemy(EntityType::Fighter, 1, {0, 0, 20});
    game->StartFight();
    Kill(enemy);
    game->KillEnemy(enemy);
    EXPECT_EQ(playerLevel->flyingOrbs, 0);
    EXPECT_GT(game->wallet.FightGold(), 0) << "the gold is paid all the same";
    ASSERT_TRUE(RunUntil([&] { return Decided(); }, 1)) << "the fight must not wait for orbs that never fly";
    EXPECT_EQ(game->resultType, ResultGameType::Win);
}

// Two enemy positions and which of them the player's unit should pick, measured from the origin
// where the test puts that unit.
struct AimCase {
    const char* name;
    friend void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }
    Vector3 first;
    Vector3 second;
    bool firstDead;
    int expected;  // index into the enemy army
};

class AimTest : public GameControllerTest, public ::testing::WithParamInterface<AimCase> {};

// Aim is checked from both sides: the player's unit chooses between two enemies, and the second
// enemy has only that unit to choose.
TEST_P(AimTest, EachUnitAimsAtTheNearestLivingOpponentAndTiesGoToTheEarlierOne) {
    const AimCase& c = GetParam();
    BuildEmptyRoom();
    Entity* player = AddPlayerUnit(EntityType::Fighter, 1, 0);
    // Moved off its cell to the origin, so the distances follow from the case alone: (3, 0, 8) and
    // (-3, 0, 8) are both √73, about 8.54, away.
    player->transform->SetPosition({0, 0, 0});
    AddEnemy(EntityType::Fighter, 1, c.first);
    AddEnemy(EntityType::Fighter, 1, c.second);

    game->StartFight();  // the first aim happens at once
    if (c.firstDead) {
        Kill(game->enemyArmy[0]);
        player->targetEnemy = nullptr;  // as the unit's own blow does when its target dies
        // Longer than the 0.2 s of one cycle, so a new aim is certain to have been taken.
        Run(0.3);                       // the next cycle aims again
    }

    EXPECT_EQ(player->targetEnemy, game->enemyArmy[static_cast<size_t>(c.expected)]);
    EXPECT_EQ(game->enemyArmy[1]->targetEnemy, player);
}

// The tie appears twice with the sides swapped, so a choice made by position instead of army order
// fails one of the two. In StrictlyNearerSecond the distances are about 9.49 and 8.54.
INSTANTIATE_TEST_SUITE_P(
    Targets, AimTest,
    ::testing::Values(AimCase{"TieGoesToTheFirst", {3, 0, 8}, {-3, 0, 8}, false, 0},
                      AimCase{"TieSwappedStillTheFirst", {-3, 0, 8}, {3, 0, 8}, false, 0},
                      AimCase{"StrictlyNearerSecond", {3, 0, 9}, {3, 0, 8}, false, 1},
                      AimCase{"DeadOnesAreSkipped", {0, 0, 5}, {0, 0, 12}, true, 1}),
    [](const ::testing::TestParamInfo<AimCase>& param) { return std::string(param.param.name); });

struct GoldCase {
    const char* name;
    friend void PrintTo(const GoldCase& c, std::ostream* os) { *os << c.name; }
    // The upper bound of a range is excluded, so the range from gold to gold + 1 can only give
    // gold.
    int gold;  // the only value of the drawn range
    float moneyCoefficient;
    int expected;
};

class KillGoldTest : public GameControllerTest, public ::testing::WithParamInterface<GoldCase> {};

// Follows one kill through the wallet, the pickups and the save file. No fight is started: the
// payout does not depend on one.
TEST_P(KillGoldTest, KillPaysRoundedGoldAtOnceAndSendsCoinsAndOrbsCarryingIt) {
    const GoldCase& c = GetParam();
    BattleSceneConfig config;
    config.moneyCoefficient = c.moneyCoefficient;
    BuildEmptyRoom(config);
    // Known round figures for the owned and the shown gold; the fight's gold is passed back
    // unchanged.
    game->wallet.Restore(1000, 1000, game->wallet.FightGold());
    // The tables start at level 1, so index 2 belongs to the level-3 archer below.
    game->moneyMin[2] = c.gold;
    game->moneyMax[2] = c.gold + 1;
    game->experienceMin[2] = 201;
    game->experienceMax[2] = 202;
    Entity* enemy = AddEnemy(EntityType::Archer, 3, {1, 0, 6});

    game->KillEnemy(enemy);

    EXPECT_EQ(game->wallet.Gold(), 1000 + c.expected);
    EXPECT_EQ(game->wallet.FightGold(), c.expected);
    EXPECT_EQ(game->wallet.Visible(), 1000) << "the coins carry the shown figure";
    std::vector<FlyCoin*> coins = ActiveCoins();
    ASSERT_GE(coins.size(), 5u);
    ASSERT_LE(coins.size(), 9u);
    int carried = 0;
    for (FlyCoin* coin : coins) {
        carried += coin->moneyCount;
        EXPECT_EQ(coin->transform->parent(), ui->collectPanel);
    }
    // However many coins were drawn, together they carry the whole payment, so the shown figure
    // can catch up with the owned one exactly.
    EXPECT_EQ(carried, c.expected);

    std::vector<ExperienceOrb*> orbs = ActiveOrbs();
    ASSERT_GE(orbs.size(), 3u);
    ASSERT_LE(orbs.size(), 5u);
    // The counter that holds back the fight's result has to match the orbs really in the air.
    EXPECT_EQ(playerLevel->flyingOrbs, static_cast<int>(orbs.size()));
    int experience = 0;
    for (ExperienceOrb* orb : orbs) experience += orb->experienceCount;
    EXPECT_EQ(experience, 201);

    SaveData saved;
    // Nothing in the test asks for a save, so the kill itself must have written the new gold.
    ASSERT_EQ(SaveFile::Read(GameEnvironment::SaveFilePath(), saved), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(saved.moneyCount, 1000 + c.expected);
}

// 201 × 1.5 = 301.5 becomes 302 and 203 × 1.5 = 304.5 becomes 304: halves go to the even
// neighbour. Rounding halves up would give 305 in the second case.
INSTANTIATE_TEST_SUITE_P(Gold, KillGoldTest,
                         ::testing::Values(GoldCase{"HalfRoundsUpToEven", 201, 1.5f, 302},
                                           GoldCase{"HalfRoundsDownToEven", 203, 1.5f, 304},
                                           GoldCase{"PlainChapter", 100, 1.0f, 100}),
                         [](const ::testing::TestParamInfo<GoldCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(GameControllerTest, AFightNobodyCanWinEndsAsALossAtTheTimeLimit) {
    BuildEmptyRoom();
    // Units without their animations never strike: neither side can deal damage.
    Entity* player = AddPlayerUnit(EntityType::Fighter, 1, 0);
    Entity* enemy = AddEnemy(EntityType::Fighter, 1, {0, 0, 20});
    game->StartFight();
    Run(GameController::FIGHT_TIME_LIMIT - 1);
    ASSERT_EQ(game->gameState, GameState::Fight);
    // Half a second past the limit. With both sides still standing the fight counts as lost.
    Run(1.5);
    EXPECT_EQ(game->gameState, GameState::Result);
    EXPECT_EQ(game->resultType, ResultGameType::Lose);
    EXPECT_FALSE(player->isDeath);
    EXPECT_FALSE(enemy->isDeath);
}

// Each sum is checked at the top of the int range, where plain addition would overflow, next to an
// ordinary sum that must not be touched.
TEST_F(GameControllerTest, GoldAndExperienceSumsSaturateInsteadOfWrapping) {
    struct Case {
        int moneyBefore;
        int gold;
        float moneyCoefficient;
        int expected;
    } cases[] = {
        {INT_MAX - 10, 100, 1.0f, INT_MAX},  // the sum would wrap
        {0, 1000, 1e9f, INT_MAX},            // the product is beyond an int
        {5, 100, 1.0f, 105},
    };
    for (const Case& c : cases) {
        BattleSceneConfig config;
        config.moneyCoefficient = c.moneyCoefficient;
        BuildEmptyRoom(config);
        game->wallet.Restore(c.moneyBefore, c.moneyBefore, c.moneyBefore);
        game->moneyMin[0] = c.gold;
        game->moneyMax[0] = c.gold + 1;
        game->KillEnemy(AddEnemy(EntityType::Fighter, 1, {1, 0, 6}));
        EXPECT_EQ(game->wallet.Gold(), c.expected)
            << c.moneyBefore << " + " << c.gold << " x " << c.moneyCoefficient;
        EXPECT_EQ(game->wallet.FightGold(), c.expected);
        game->wallet.Collect(500);
        // The expected sum is chosen by cases because INT_MAX + 500 would overflow in the test
        // itself; the ordinary case gives 105 + 500 = 605.
        EXPECT_EQ(game->wallet.Gold(), c.expected == INT_MAX ? INT_MAX : c.expected + 500);
        // Every case needs a scene of its own, so the fixture is taken down and set up by hand.
        // The last SetUp serves the experience check after the loop, and GoogleTest's own TearDown
        // then matches it.
        TearDown();
        SetUp();
    }
    BuildEmptyRoom();
    playerLevel->currentExperience = INT_MAX - 5;
    playerLevel->flyingOrbs = 1;
    playerLevel->CollectExperience(100);
    EXPECT_EQ(playerLevel->currentExperience, INT_MAX);
}

// Each pickup but the last takes what is left divided by the full number of pickups, rounded down;
// the last takes the remainder, so nothing is lost to the division.
TEST_F(GameControllerTest, PickupsSplitWhatIsLeftByTheirCountAndTheLastTakesTheRest) {
    BuildEmptyRoom();
    game->moneyMin[0] = 100;
    game->moneyMax[0] = 101;
    game->experienceMin[0] = 100;
    game->experienceMax[0] = 101;
    Entity* enemy = AddEnemy(EntityType::Fighter, 1, {0, 0, 6});
    // Three pickups of 100: 100 / 3 = 33, then 67 / 3 = 22, and 45 remain. Five: 100 / 5 = 20, 80
    // / 5 = 16, 64 / 5 = 12, 52 / 5 = 10, and 42 remain.
    const std::vector<int> threeOrbs{33, 22, 45}, fiveOrbs{20, 16, 12, 10, 42}, fiveCoins{20, 16, 12, 10, 42};
    bool sawThree = false, sawFive = false, sawFiveCoins = false;
    // The number of pickups is drawn anew for each kill, so the loop repeats until every wanted
    // number has turned up; 200 is only a bound against running forever.
    for (int kill = 0; kill < 200 && !(sawThree && sawFive && sawFiveCoins); ++kill) {
        game->KillEnemy(enemy);
        std::vector<int> orbs, coins;
        for (ExperienceOrb* orb : ActiveOrbs()) orbs.push_back(orb->experienceCount);
        for (FlyCoin* coin : ActiveCoins()) coins.push_back(coin->moneyCount);
        EXPECT_EQ(std::accumulate(orbs.begin(), orbs.end(), 0), 100);
        EXPECT_EQ(std::accumulate(coins.begin(), coins.end(), 0), 100);
        if (orbs.size() == 3) {
            EXPECT_EQ(orbs, threeOrbs);
            sawThree = true;
        }
        if (orbs.size() == 5) {
            EXPECT_EQ(orbs, fiveOrbs);
            sawFive = true;
        }
        if (coins.size() == 5) {
            EXPECT_EQ(coins, fiveCoins);
            sawFiveCoins = true;
        }
        // Clears the active orbs and coins; otherwise the next kill's sums would include this
        // one's and come to 200.
        ReturnPickups();
    }
    EXPECT_TRUE(sawThree && sawFive && sawFiveCoins);
}

struct InterstitialCase {
    friend void PrintTo(const InterstitialCase& c, std::ostream* os) {
        *os << "level " << c.currentLevel << " " << ToString(c.type);
    }
    int currentLevel;
    ResultGameType type;
    const char* expected;  // empty: none asked for
};

class InterstitialTest : public GameControllerTest, public ::testing::WithParamInterface<InterstitialCase> {};

// currentLevel counts from 0, so index 2 is the third level of the chapter and the first that asks
// for an ad.
TEST_P(InterstitialTest, OnlyFromTheThirdLevelOfAChapter) {
    const InterstitialCase& c = GetParam();
    BuildEmptyRoom();
    level->currentLevel = c.currentLevel;
    game->GameResultInterstitials(c.type);
    // Looks at the first character: an empty text is false and expects no request at all.
    EXPECT_EQ(MediationAds::Instance->interstitialRequests, *c.expected ? 1 : 0);
    EXPECT_EQ(MediationAds::Instance->lastInterstitial, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, InterstitialTest,
                         ::testing::Values(InterstitialCase{0, ResultGameType::Win, ""},
                                           InterstitialCase{1, ResultGameType::Lose, ""},
                                           InterstitialCase{2, ResultGameType::Win, "Win_Level"},
                                           InterstitialCase{3, ResultGameType::Lose, "Lose_Level"}));

// The parameter serves twice, as the stored preference and as the expected number of vibrations: 0
// gives none, 1 gives exactly one.
class FightEndVibrationTest : public GameControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(FightEndVibrationTest, FightEndVibratesOnlyWhileVibrationIsOn) {
    BuildEmptyRoom();
    PreferenceStore::Instance().SetInt("vibration", GetParam());
    AddPlayerUnit(EntityType::Fighter, 1, 0);
    game->StartFight();
    ASSERT_TRUE(RunUntil([&] { return Decided(); }, 2));
    EXPECT_EQ(Vibration::Count(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Preference, FightEndVibrationTest, ::testing::Values(0, 1));

TEST_F(GameControllerTest, BalanceReplacesOnlyTheRangesItHoldsAndTheSaveSetsBothGoldFigures) {
    BattleSceneConfig config;
    config.save.moneyCount = 750;
    config.baseLevelHealth = 10;
    Build(config);
    EXPECT_EQ(game->wallet.Gold(), 750);
    EXPECT_EQ(game->wallet.Visible(), 750);

    // Table values arrive as floats and are rounded with halves to even: 60.5 becomes 60, 91.5
    // becomes 92 and 2000.4 becomes 2000.
    game->OnBalanceLoaded({{"GoldLVL1Min", 60.5f}, {"GoldLVL1Max", 91.5f}, {"ExperienceLVL10Max", 2000.4f}});
    EXPECT_EQ(game->moneyMin[0], 60);
    EXPECT_EQ(game->moneyMax[0], 92);
    EXPECT_EQ(game->experienceMax[9], 2000);
    EXPECT_EQ(game->moneyMin[1], BundledBalanceInt("GoldLVL2Min"))
        << "a key missing from the table keeps the bundled value";
    EXPECT_EQ(game->experienceMin[9], BundledBalanceInt("ExperienceLVL10Min"));

    // Collect raises the owned gold and saves at once, 750 + 500 = 1250, while the shown figure
    // stays at 750.
    game->wallet.Collect(500);
    EXPECT_EQ(game->wallet.Gold(), 1250);
    EXPECT_EQ(game->wallet.Visible(), 750);
    SaveData saved;
    ASSERT_EQ(SaveFile::Read(GameEnvironment::SaveFilePath(), saved), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(saved.moneyCount, 1250);
}

TEST_F(GameControllerTest, CountOfLiveEnemiesSkipsTheDead) {
    BuildEmptyRoom();
    AddEnemy(EntityType::Fighter, 1, {0, 0, 6});
    AddEnemy(EntityType::Archer, 1, {2, 0, 6});
    AddEnemy(EntityType::Archer, 2, {4, 0, 6});
    game->StartFight();
    // The middle one of three falls, so the count has to step over it and go on: 3 − 1 = 2.
    Kill(game->enemyArmy[1]);
    EXPECT_EQ(game->CountOfLiveEnemies(), 2);
}

}  // namespace
}  // namespace vx::testing
