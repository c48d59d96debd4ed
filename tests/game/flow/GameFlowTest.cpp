#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/Camera.h"
#include "engine/input/Collider.h"
#include "engine/input/Physics.h"
#include "engine/store/PreferenceStore.h"
#include "fixtures/GameHarness.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/core/SaveFile.h"
#include "game/progression/PlayerLevelController.h"
#include "game/progression/ResultPanel.h"

namespace vx {
namespace {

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
    EXPECT_EQ(game.Command("press BuyFighterButton"), "ok");
    auto s = game.State();
    EXPECT_EQ(s["money"], 550);
    EXPECT_EQ(s["shop"], nlohmann::json::parse(R"([{"type":"Fighter","price":58,"state":"active"},
                                                    {"type":"Archer","price":50,"state":"active"}])"));
    EXPECT_EQ(game.Command("drag 2 0"), "ok");
    EXPECT_EQ(game.State()["board"][0], nlohmann::json::parse(R"({"cell":0,"type":"Fighter","level":2})"));
    EXPECT_EQ(game.Command("press FightButton"), "ok");
    EXPECT_TRUE(PreferenceStore::Instance().HasKey("first_tutorial")) << "the first fight ends the tutorial";
    ASSERT_EQ(game.Command("wait-for gameState Result 120"), "ok");
    GameController* gc = GameController::Instante;
    EXPECT_EQ(gc->resultType, ResultGameType::Win);
    const int battle = gc->collectMoneyCount;
    EXPECT_GT(battle, 0);
    EXPECT_EQ(gc->moneyCount, 550 + battle);
    EXPECT_GT(gc->playerLevelController->currentExperience, 100);

    // The first level takes x5 by itself: no claim, no no-thanks, then the next button.
    ResultPanel* result = UIController::Instante->resultPanel;
    ASSERT_TRUE(game.RunUntil([&] { return result->gameObject->activeInHierarchy(); }, 10));
    EXPECT_FALSE(result->noThanksBtn->activeInHierarchy());
    ASSERT_TRUE(game.RunUntil([&] { return result->nextBtn->activeInHierarchy(); }, 30));
    EXPECT_EQ(gc->moneyCount, 550 + 5 * battle);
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
    SaveData saved;
    ASSERT_EQ(SaveFile::Read(game.dataDir() / "SaveData.dat", saved), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(saved.currentLevel, 1);
    EXPECT_EQ(saved.currentGlobalLevel, 1);
    EXPECT_EQ(saved.moneyCount, gc->moneyCount);
    EXPECT_EQ(saved.allEntity.size(), 2u);
    EXPECT_EQ(s["panels"][0], "LobbyPanel");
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

}  // namespace
}  // namespace vx
