// The recycle slot beside the board, in the whole game through the protocol.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/Camera.h"
#include "engine/ui/Label.h"
#include "fixtures/BundledBalance.h"
#include "fixtures/GameHarness.h"
#include "fixtures/TestDataDir.h"
#include "game/board/MergeGrid.h"
#include "game/board/RecycleSlot.h"
#include "game/core/SaveFile.h"

namespace vx {
namespace {

using nlohmann::json;

bool HasPanel(const json& state, const std::string& name) {
    return std::find(state["panels"].begin(), state["panels"].end(), name) != state["panels"].end();
}

GameHarness::Options In(const std::filesystem::path& dir) {
    GameHarness::Options options;
    options.dataDir = dir;
    return options;
}

TEST(RecycleSlotTest, TheRefundIsAFifthOfTheUnitsLevelOneUnitsCappedAtTenBasePrices) {
    const struct {
        int level, basePrice, refund;
    } cases[] = {{1, 50, 10},  {2, 50, 20},   {3, 50, 40}, {4, 50, 80}, {5, 50, 160}, {6, 50, 320},
                 {7, 50, 500}, {10, 50, 500}, {1, 7, 1},   {3, 7, 5},   {1, 0, 0},    {0, 50, 0}};
    for (const auto& c : cases) {
        const int refund = RecycleSlot::Refund(c.level, c.basePrice);
        EXPECT_EQ(refund, c.refund) << "level " << c.level << ", base price " << c.basePrice;
        // Never more than what the unit's level-1 units cost at the base price.
        if (c.level >= 1) {
            EXPECT_LE(refund, (1 << (c.level - 1)) * c.basePrice);
        }
    }
}

// Dropped on the slot, a unit leaves the board for its refund; the board and the gold are saved
// at once, and the next start shows both.
TEST(RecycleSlotTest, ARecycledUnitLeavesTheBoardAndTheSaveAndItsRefundStaysAfterARestart) {
    const auto dir = MakeTestDataDir("vx-recycle");
    // The bundled start gold; a level-1 unit pays a fifth of the bundled base price.
    const int start = BundledBalanceInt("START GAME MONEY");
    const int refund = BundledBalanceInt("BASE PRICE") / 5;
    {
        GameHarness game(In(dir));
        ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");
        ASSERT_TRUE(game.WaitForGameScene());
        ASSERT_EQ(game.State()["money"], start);
        ASSERT_EQ(game.Command("drag 1 recycle"), "ok");
        json s = game.State();
        EXPECT_EQ(s["board"], json::parse(R"([{"cell":0,"type":"Fighter","level":1}])"));
        EXPECT_EQ(s["money"], start + refund);
        EXPECT_EQ(s["moneyVisible"], start) << "the refund flies to the counter as coins";
        game.Frames(120);
        EXPECT_EQ(game.State()["moneyVisible"], start + refund);
        SaveData saved;
        SaveFile::Flush();
        ASSERT_EQ(SaveFile::Read(dir / "SaveData.dat", saved), SaveFile::ReadStatus::Ok);
        EXPECT_EQ(saved.moneyCount, start + refund);
        ASSERT_EQ(saved.allEntity.size(), 1u);
        EXPECT_EQ(saved.allEntity[0].indexInMergeGrid, 0);
    }
    GameHarness game(In(dir));
    ASSERT_TRUE(game.WaitForGameScene());
    const json s = game.State();
    EXPECT_EQ(s["money"], start + refund);
    EXPECT_EQ(s["board"], json::parse(R"([{"cell":0,"type":"Fighter","level":1}])"));
    RemoveTestDataDir(dir);
}

// A unit of level 5 or more waits on its cell for a confirmation; KEEP keeps it, RECYCLE pays.
TEST(RecycleSlotTest, AStrongUnitAsksFirstAndStaysWhenKept) {
    const int start = BundledBalanceInt("START GAME MONEY");
    // Level 6: 32 level-1 units, a fifth of their base price.
    const int refund = 32 * BundledBalanceInt("BASE PRICE") / 5;
    GameHarness game;
    ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");
    ASSERT_TRUE(game.WaitForGameScene());
    MergeGrid::Instante->AddEntity(EntityType::Fighter, 6, false, 2, true);
    ASSERT_EQ(game.Command("drag 2 recycle"), "ok");
    json s = game.State();
    EXPECT_TRUE(HasPanel(s, "RecycleConfirmPanel"));
    EXPECT_EQ(s["board"].size(), 3u) << "the unit waits on its cell";
    EXPECT_EQ(s["money"], start);
    EXPECT_EQ(game.Command("press FightButton").rfind("error", 0), 0u) << "the question covers the lobby";
    ASSERT_EQ(game.Command("press RecycleNoButton"), "ok");
    s = game.State();
    EXPECT_FALSE(HasPanel(s, "RecycleConfirmPanel"));
    EXPECT_EQ(s["board"][2], json::parse(R"({"cell":2,"type":"Fighter","level":6})"));
    EXPECT_EQ(s["money"], start);

    ASSERT_EQ(game.Command("drag 2 recycle"), "ok");
    ASSERT_EQ(game.Command("press RecycleYesButton"), "ok");
    s = game.State();
    EXPECT_EQ(s["board"].size(), 2u);
    EXPECT_EQ(s["money"], start + refund);
    EXPECT_EQ(game.Command("drag 0 1"), "ok") << "the board takes drags again";
}

// While a unit is dragged, the protocol shows what the slot would pay for it; in the tutorial
// the slot is locked (and says only so) and a unit dropped on it goes back to its cell.
TEST(RecycleSlotTest, TheDraggedUnitsRefundShowsAndTheTutorialKeepsTheSlotLocked) {
    const int start = BundledBalanceInt("START GAME MONEY");
    const int refund = BundledBalanceInt("BASE PRICE") / 5;  // a level-1 unit's
    for (bool tutorial : {false, true}) {
        GameHarness game;
        if (!tutorial) {
            ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");
        }
        ASSERT_TRUE(game.WaitForGameScene());
        EXPECT_EQ(game.State()["recycle"], nullptr);
        // One word reads on the slot: "LOCKED" in the tutorial, its own name past it.
        const RecycleSlot* recycle = MergeGrid::Instante->recycleSlot;
        EXPECT_EQ(recycle->lockedMark->activeInHierarchy(), tutorial);
        EXPECT_EQ(recycle->label->gameObject->activeInHierarchy(), !tutorial);
        const Vector3 cell =
            Camera::main()->WorldToScreenPoint(MergeGrid::Instante->_allGridSlots[0]->transform->position());
        const Vector2 slot = MergeGrid::Instante->recycleSlot->ScreenPoint();
        ASSERT_EQ(game.Command(fmt::format("touch began {} {}", cell.x, cell.y)), "ok");
        ASSERT_EQ(game.Command(fmt::format("touch moved {} {}", slot.x, slot.y)), "ok");
        EXPECT_EQ(game.State()["recycle"], (tutorial ? json(nullptr) : json{{"refund", refund}}));
        ASSERT_EQ(game.Command(fmt::format("touch ended {} {}", slot.x, slot.y)), "ok");
        game.Frames(20);
        const json s = game.State();
        EXPECT_EQ(s["recycle"], nullptr);
        EXPECT_EQ(s["board"].size(), tutorial ? 2u : 1u) << (tutorial ? "tutorial" : "past it");
        EXPECT_EQ(s["money"], tutorial ? start : start + refund);
    }
}

}  // namespace
}  // namespace vx
