#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/input/Camera.h"
#include "engine/input/Collider.h"
#include "engine/input/Physics.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/store/PreferenceStore.h"
#include "fixtures/BundledBalance.h"
#include "fixtures/GameHarness.h"
#include "fixtures/TestDataDir.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/BuyEntityButton.h"
#include "game/board/Entity.h"
#include "game/board/MergeEnemySlot.h"
#include "game/board/MergeGrid.h"
#include "game/core/SaveFile.h"
#include "game/progression/PlayerLevelController.h"
#include "game/progression/ResultPanel.h"

namespace vx {
namespace {

/// Answers whatever pop-up a fight brings (a new card, the skill picker, a bonus offer) with its
/// first free choice; true when one was answered.
bool AnswerPopups(GameHarness& game) {
    bool any = false;
    for (const char* name : {"CardInfoButton", "SkillCard0", "SkillNoThanksButton", "BonusNoThanksButton"}) {
        const nlohmann::json buttons = game.State()["buttons"];
        for (const auto& b : buttons) {
            if (b["name"] == name && b["interactable"] == true &&
                game.Command(std::string("press ") + name) == "ok")
                any = true;
        }
    }
    return any;
}

/// Runs the fight on to its result screen, answering pop-ups on the way.
bool FightToResultScreen(GameHarness& game) {
    ResultPanel* result = UIController::Instante->resultPanel;
    return game.RunUntil(
        [&] {
            AnswerPopups(game);
            return result->gameObject->activeInHierarchy();
        },
        300);
}

TEST(GameFlowTest, EveryCellCanBeHitFromItsScreenPoint) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    Camera* cam = Camera::main();
    MergeGrid* grid = MergeGrid::Instante;
    for (int i = 0; i < 15; ++i) {
        Vector3 s = cam->WorldToScreenPoint(grid->_allGridSlots[i]->transform->position());
        EXPECT_GT(s.z, 0);
        EXPECT_TRUE(s.x > 0 && s.x < 1080 && s.y > 0 && s.y < 1920) << "cell " << i << " is off screen";
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(cam->ScreenPointToRay({s.x, s.y}), hit, 1e9f, grid->_mergeSlotLayerMask));
        EXPECT_EQ(hit.collider->gameObject->name, "Cell" + std::to_string(i));
    }
}

/// A new player's first level: the tutorial's purchase and merge, the fight won, the wheel's
/// automatic x5, the next room; back in the lobby one level further, with the save on disk.
TEST(GameFlowTest, FirstLevelBuyMergeWinCollectAndGoOn) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    EXPECT_EQ(game.Command("press FightButton").rfind("error: FightButton is not interactable", 0), 0u)
        << "the tutorial opens the fight only after the purchase and the merge";
    // The bundled sheets' start gold, base price and price coefficient: the purchase costs the
    // base price and raises the fighter's price alone.
    const int start = BundledBalanceInt("START GAME MONEY");
    const int base = BundledBalanceInt("BASE PRICE");
    const int left = start - base;
    const int next = BuyEntityButton::PriceFor(base, BundledBalance("PRICE COEFFICIENT"), 1);
    EXPECT_EQ(game.Command("press BuyFighterButton"), "ok");
    auto s = game.State();
    EXPECT_EQ(s["money"], left);
    auto look = [left](int price) { return left >= price ? "active" : "unactive"; };
    EXPECT_EQ(s["shop"], (nlohmann::json{{{"type", "Fighter"}, {"price", next}, {"state", look(next)}},
                                         {{"type", "Archer"}, {"price", base}, {"state", look(base)}}}));
    EXPECT_EQ(game.Command("drag 2 0"), "ok");
    EXPECT_EQ(game.State()["board"][0], nlohmann::json::parse(R"({"cell":0,"type":"Fighter","level":2})"));
    // The merge unlocked a card; its view covers the lobby until it is closed, as for a player.
    EXPECT_EQ(game.Command("press CardInfoButton"), "ok");
    EXPECT_EQ(game.Command("press FightButton"), "ok");
    EXPECT_TRUE(PreferenceStore::Instance().HasKey("first_tutorial")) << "the first fight ends the tutorial";
    ASSERT_EQ(game.Command("wait-for gameState Result 120"), "ok");
    GameController* gc = GameController::Instante;
    EXPECT_EQ(gc->resultType, ResultGameType::Win);
    const int battle = gc->wallet.FightGold();
    EXPECT_GT(battle, 0);
    EXPECT_EQ(gc->wallet.Gold(), left + battle);
    EXPECT_GT(gc->playerLevelController->currentExperience, 100);

    // The first level takes x5 by itself: no claim, no no-thanks, then the next button.
    ResultPanel* result = UIController::Instante->resultPanel;
    ASSERT_TRUE(game.RunUntil([&] { return result->gameObject->activeInHierarchy(); }, 10));
    EXPECT_FALSE(result->noThanksBtn->activeInHierarchy());
    ASSERT_TRUE(game.RunUntil([&] { return result->nextBtn->activeInHierarchy(); }, 30));
    EXPECT_EQ(gc->wallet.Gold(), left + 5 * battle);
    EXPECT_EQ(game.Command("press NextButton"), "ok");
    ASSERT_EQ(game.Command("wait-for gameState Lobby 30"), "ok");
    s = game.State();
    EXPECT_EQ(s["level"]["level"], 1);
    EXPECT_EQ(s["level"]["global"], 1);
    EXPECT_EQ(s["board"].size(), 2u);
    for (auto& unit : s["playerArmy"]) EXPECT_FALSE(unit["dead"].get<bool>());
    // Units stand on their cells again.
    MergeGrid* grid = MergeGrid::Instante;
    for (MergeSlot* slot : grid->_allGridSlots) {
        if (!slot->entity) continue;
        EXPECT_LT(Vector3::Distance(slot->entity->transform->position(), slot->transform->position()), 0.3f);
    }
    // The new room's enemies wait on their slots, the body of the first fight's fallen enemy too
    // when the pool hands it out again.
    game.Command("wait 3");
    for (Entity* enemy : gc->enemyArmy) {
        float nearest = 1e9f;
        for (MergeEnemySlot* slot : LevelController::Instante->enemySlots)
            nearest = std::min(nearest,
                               Vector3::Distance(enemy->transform->position(), slot->transform->position()));
        EXPECT_LT(nearest, 0.3f) << "an enemy left its slot in the lobby";
    }
    SaveData saved;
    ASSERT_EQ(SaveFile::Read(game.dataDir() / "SaveData.dat", saved), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(saved.currentLevel, 1);
    EXPECT_EQ(saved.currentGlobalLevel, 1);
    EXPECT_EQ(saved.moneyCount, gc->wallet.Gold());
    EXPECT_EQ(saved.allEntity.size(), 2u);
    EXPECT_EQ(s["panels"][0], "LobbyPanel");
}

/// A later won fight through the protocol: the claim starts a rewarded video and stops the
/// pointer; closing the video early pays nothing and lets the wheel spin again; watching it to
/// the end pays the fight's gold times the multiplier, less the fight's gold, as flying coins.
TEST(GameFlowTest, LaterWheelVideoClosedEarlyPaysNothingAndWatchedPaysTheMultiplier) {
    GameHarness game;
    NetworkReachability::SetOverride(true);
    game.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(game.WaitForGameScene());
    // Gold of the test's own for two purchases, each merged, so both fights are won.
    GameController::Instante->wallet.Restore(600);
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    ASSERT_EQ(game.Command("drag 2 0"), "ok");
    AnswerPopups(game);
    ASSERT_EQ(game.Command("press FightButton"), "ok");
    ASSERT_TRUE(FightToResultScreen(game));
    ResultPanel* result = UIController::Instante->resultPanel;
    ASSERT_TRUE(game.RunUntil([&] { return result->nextBtn->activeInHierarchy(); }, 30));  // the x5
    ASSERT_EQ(game.Command("press NextButton"), "ok");
    ASSERT_EQ(game.Command("wait-for gameState Lobby 60"), "ok");
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    ASSERT_EQ(game.Command("drag 2 0"), "ok");
    AnswerPopups(game);
    ASSERT_EQ(game.Command("press FightButton"), "ok");
    ASSERT_TRUE(FightToResultScreen(game));
    ASSERT_EQ(GameController::Instante->resultType, ResultGameType::Win);
    EXPECT_EQ(game.State()["level"]["global"], 1);

    // A video is ready a moment after the screen opens; the claim asks for it.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return game.Command("press ClaimButton") == "ok" && game.State()["ads"]["onScreen"] == "rewarded";
        },
        10));
    nlohmann::json claimed = game.State();
    EXPECT_EQ(claimed["result"]["collected"], true);
    game.Frames(30);
    EXPECT_EQ(game.State()["result"]["pointer"], claimed["result"]["pointer"]) << "the pointer stands still";
    const int before = claimed["money"];
    const int battle = claimed["collectMoney"];
    ASSERT_GT(battle, 0);

    ASSERT_EQ(game.Command("ad close"), "ok");
    game.Frames(30);
    nlohmann::json closed = game.State();
    EXPECT_EQ(closed["money"], before) << "a video closed early pays nothing";
    EXPECT_EQ(closed["result"]["collected"], false);
    EXPECT_NE(closed["result"]["pointer"], claimed["result"]["pointer"]) << "the pointer spins again";

    ASSERT_TRUE(game.RunUntil(
        [&] {
            return game.Command("press ClaimButton") == "ok" && game.State()["ads"]["onScreen"] == "rewarded";
        },
        10))
        << "the claim can be pressed again";
    const int m = game.State()["result"]["multiplier"];
    const int shown = game.State()["moneyVisible"];
    ASSERT_EQ(game.Command("ad complete"), "ok");
    nlohmann::json paid = game.State();
    EXPECT_EQ(paid["money"], before + battle * m - battle);
    EXPECT_EQ(paid["moneyVisible"], shown) << "the extra gold comes as flying coins";
    EXPECT_TRUE(result->nextBtn->activeInHierarchy());
    game.Frames(150);
    EXPECT_EQ(game.State()["moneyVisible"], paid["money"]) << "and the coins carry exactly the extra gold";
    NetworkReachability::SetOverride(std::nullopt);
}

TEST(GameFlowTest, FightWaitsUntilADropHasFinished) {
    GameHarness game;
    game.Command("pref-set first_tutorial int 1");  // a player past the tutorial
    ASSERT_TRUE(game.WaitForGameScene());
    MergeGrid* grid = MergeGrid::Instante;
    grid->AddEntity(EntityType::Fighter, 1, false, 2, false);
    // Cell 2's fighter dropped on cell 0's fighter: a merge animating for 0.2 s.
    grid->StartCoroutine(grid->ReplaceSlots(2, 0));
    ASSERT_FALSE(grid->canMove);
    EXPECT_EQ(game.Command("press FightButton"), "ok");
    EXPECT_EQ(GameController::Instante->gameState, GameState::Lobby) << "no fight while the drop animates";
    ASSERT_TRUE(game.RunUntil([&] { return grid->canMove; }, 1));
    game.Command("press CardInfoButton");  // the first level-2 fighter's new card, if it is up
    EXPECT_EQ(game.Command("press FightButton"), "ok");
    EXPECT_EQ(GameController::Instante->gameState, GameState::Fight);
    ASSERT_EQ(GameController::Instante->playerArmy.size(), 2u) << "the merged fighter and the archer";
    for (Entity* unit : GameController::Instante->playerArmy)
        EXPECT_TRUE(unit->gameObject->activeInHierarchy());
}

TEST(GameFlowTest, SameSeedSameFight) {
    std::string lines[2];
    for (std::string& line : lines) {
        GameHarness game({"", 99, {}});
        game.Command("pref-set first_tutorial int 1");
        ASSERT_TRUE(game.WaitForGameScene());
        game.Command("press FightButton");
        ASSERT_EQ(game.Command("wait-for gameState Result 120"), "ok");
        auto s = game.State();
        s.erase("log");
        line = s.dump();
    }
    EXPECT_EQ(lines[0], lines[1]);
}

/// A player who quits during the tutorial, after its purchase and merge but before its fight,
/// meets the same tutorial on the next start: the same price, the same cards, the same gold.
TEST(GameFlowTest, ATutorialLeftBeforeItsFightKeepsNothingOfItself) {
    const auto dir = MakeTestDataDir("vx-tutorial-left");
    GameHarness::Options options;
    options.dataDir = dir;
    {
        GameHarness game(options);
        ASSERT_TRUE(game.WaitForGameScene());
        ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
        ASSERT_EQ(game.Command("drag 2 0"), "ok");
        EXPECT_EQ(game.Command("pref-get HaveCard_FighterLVL2"), "1");
    }
    GameHarness game(options);
    ASSERT_TRUE(game.WaitForGameScene());
    auto s = game.State();
    EXPECT_EQ(s["tutorial"], 0);
    const int base = BundledBalanceInt("BASE PRICE");
    EXPECT_EQ(s["shop"][0]["price"], base) << "the first purchase costs the base price again";
    EXPECT_EQ(s["cards"]["owned"]["Fighter"], nlohmann::json::parse("[1]"));
    EXPECT_EQ(s["cards"]["new"]["Fighter"], 0);
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    EXPECT_EQ(game.State()["money"], BundledBalanceInt("START GAME MONEY") - base);
    ASSERT_EQ(game.Command("drag 2 0"), "ok");
    EXPECT_EQ(game.State()["cards"]["view"]["isNew"], true) << "the level-2 card is new again";
    RemoveTestDataDir(dir);
}

}  // namespace
}  // namespace vx
