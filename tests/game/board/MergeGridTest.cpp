/*
 * Drives the merge board with simulated touches and direct calls, then checks its cells, the unit
 * bodies, the object pool, the stored preferences and the save file. A test fills the freshly
 * built board with Put, Place or AddEntity, acts on it, and lets the drop animation run out before
 * it compares the state at rest. Saving depends on the first_tutorial preference: tests that
 * expect a file set it to 1 before the action that should write one. Pool counts and body pointers
 * show whether a unit travelled, was replaced or went back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "game/board/BoardFixture.h"
#include "game/core/SaveFile.h"
#include "game/session/SaveLoadManager.h"

namespace vx::testing {
namespace {

// The cell comes first here, while EntityData lists type, level, cell, so the two kinds of brace
// list are not interchangeable.
struct UnitAt {
    int cell;
    EntityType type;
    int level;
};

// Builds the scene in SetUp, so a preference set in a test body takes effect on a board that
// already exists.
class MergeGridTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Build();
    }
    // Units go down in list order. A cell listed twice ends up with the later unit, because
    // placing on an occupied cell replaces what stood there.
    void Place(const std::vector<UnitAt>& units) {
        for (const UnitAt& u : units) Put(u.type, u.level, u.cell);
    }
    /// What stands on each cell, as (cell, type, level).
    std::vector<EntityData> Board() const {
        std::vector<EntityData> out;
        // Walks the cells upwards and skips empty ones, so a list compared with the result must be
        // in ascending cell order too.
        for (int i = 0; i < layout::CELL_COUNT; ++i) {
            if (Entity* e = Unit(i)) out.push_back({e->entityType, e->entityLevel, i});
        }
        return out;
    }
    // Any status other than Ok gives nullopt, so a missing file and an unreadable one look the
    // same to the caller.
    std::optional<SaveData> SavedFile() const {
        SaveData data;
        if (SaveFile::Read(GameEnvironment::SaveFilePath(), data) != SaveFile::ReadStatus::Ok)
            return std::nullopt;
        return data;
    }
    /// A screen point over the backing surface, beside the outermost column of cells.
    Vector2 OffCellPoint() const { return ScreenOf({6.0f, 0, layout::BOARD_CENTER.z}); }
    // Checks the state between two drags. Call it after the drop animation has run out: canMove is
    // false while a drop is still landing, and a moving body is not yet on its cell.
    void ExpectAtRestOnTheirCells() const {
        for (int i = 0; i < layout::CELL_COUNT; ++i) {
            EXPECT_EQ(Cell(i)->_meshRenderer.color, grid->_defaultColor) << "cell " << i;
            EXPECT_EQ(Cell(i)->_meshRenderer.mainTexture, Cell(i)->_defaultSlot) << "cell " << i;
            if (Entity* e = Unit(i)) {
                EXPECT_TRUE(e->gameObject->activeSelf()) << "cell " << i;
                // The comparison is exact, so a body that stops just short of its cell fails.
                EXPECT_EQ(e->transform->position(), Cell(i)->tr->position()) << "cell " << i;
            }
        }
        EXPECT_TRUE(grid->canMove);
        EXPECT_FALSE(grid->isDrag);
        // An index of -1 stands for no cell, both for the start of a drag and for the cell last
        // lit.
        EXPECT_EQ(grid->_currentSelectIndex, -1);
        EXPECT_EQ(grid->_lastSelectIndex, -1);
    }
};

// Saves and drags refer to units by cell index, so the index, the slot's own number and the
// object's name have to agree.
TEST_F(MergeGridTest, CellsAreNumberedInChildOrder) {
    for (int i = 0; i < layout::CELL_COUNT; ++i) {
        ASSERT_NE(Cell(i), nullptr);
        EXPECT_EQ(Cell(i)->slotIndex, i);
        EXPECT_EQ(Cell(i)->gameObject->name, fmt::format("Cell{}", i));
    }
}

// Cells 0 and 1 hold equal units, 2 differs in level, 3 in type, 4 and 5 are equal but at the top
// level, and 6 and 7 stay empty. Each pair below picks out one rule.
TEST_F(MergeGridTest, CanPlaceAndCanMerge) {
    Place({{0, EntityType::Fighter, 3},
           {1, EntityType::Fighter, 3},
           {2, EntityType::Fighter, 2},
           {3, EntityType::Archer, 3},
           {4, EntityType::Fighter, 10},
           {5, EntityType::Fighter, 10}});
    struct Case {
        int first, second;
        bool place, merge;
    };
    // CanPlace asks whether the target is empty or is the start cell itself: 0 to 0 passes, and so
    // does 6 to 7 although nothing stands on 6. CanMerge needs two separate units of equal type
    // and level below 10. When both say no for two occupied cells, as with 0 to 2, a drop swaps
    // them.
    const Case cases[] = {
        {-1, 6, false, false}, {0, -1, false, false}, {0, 0, true, false},  {0, 6, true, false},
        {0, 1, false, true},   {0, 2, false, false},  {0, 3, false, false}, {4, 5, false, false},
        {6, 0, false, false},  {6, 7, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid->CanPlace(c.first, c.second), c.place) << c.first << " -> " << c.second;
        EXPECT_EQ(grid->CanMerge(c.first, c.second), c.merge) << c.first << " -> " << c.second;
    }
}

// One drag and the board it should leave. Equal from and to make a tap, and after must be in cell
// order because it is compared with Board().
struct DropCase {
    const char* name;
    std::vector<UnitAt> before;
    int from, to;
    std::vector<UnitAt> after;
    // False is for a drag that picks nothing up: no drop takes place, so no file may appear.
    bool saved = true;
    /// Bodies that travel as they are: (cell before the drop, cell after it).
    std::vector<std::pair<int, int>> bodies = {};
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface adds GetParam to the board fixture, and each case runs on its own
// fixture object with its own board.
class MergeGridDropTest : public MergeGridTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(MergeGridDropTest, DropMovesMergesOrSwapsAndSaves) {
    const DropCase& c = GetParam();
    // Without this the board would not save, and the cases that expect a file would fail.
    PreferenceStore::Instance().SetInt("first_tutorial", 1);
    Place(c.before);
    // Remembers the body on each cell before the drag, null for an empty one. Type and level alone
    // could not tell a moved body from a new one of the same kind.
    std::vector<Entity*> bodiesBefore;
    for (int i = 0; i < layout::CELL_COUNT; ++i) bodiesBefore.push_back(Unit(i));
    DragCells(c.from, c.to);
    Run(0.5);  // past the merge-hide animation

    std::vector<EntityData> want;
    // Reorders the fields from cell, type, level to type, level, cell.
    for (const UnitAt& u : c.after) want.push_back({u.type, u.level, u.cell});
    EXPECT_EQ(Board(), want);
    for (auto [before, after] : c.bodies)
        EXPECT_EQ(Unit(after), bodiesBefore[static_cast<size_t>(before)]) << before << " -> " << after;
    ExpectAtRestOnTheirCells();
    for (int i = 0; i < layout::CELL_COUNT; ++i) {
        // A drop must also leave the unit facing straight ahead, within a thousandth of a degree.
        if (Entity* e = Unit(i)) {
            EXPECT_LT(Quaternion::Angle(e->transform->rotation(), Quaternion::Identity()), 1e-3f);
        }
    }
    // Exactly the bodies on the board are out of the pool.
    int active = 0;
    // Entries with LVL in their name are unit bodies, such as FighterLVL1; effects like CloudVFX
    // are left out of the count. A merge that kept one of its two old bodies active would show up
    // here as a surplus.
    for (const ObjectToPool& entry : pool->_objectToPool) {
        if (entry.name.find("LVL") != std::string::npos) active += ActiveCount(entry.name);
    }
    EXPECT_EQ(active, static_cast<int>(want.size()));
    if (c.saved) {
        // Stops the test when there is no file, since the next line dereferences the optional.
        ASSERT_TRUE(SavedFile().has_value());
        EXPECT_EQ(SavedFile()->allEntity, want);
    } else {
        EXPECT_FALSE(SavedFile().has_value());
    }
    // Guards the level limit: if two level-10 units were merged instead of swapped, asking for
    // level 11 would log this refusal.
    for (const std::string& m : Log::Messages()) EXPECT_EQ(m.find("Can't add"), std::string::npos) << m;
}

// The lambda turns each case's name into part of the test name, so names must be unique and hold
// just letters, digits or underscores. In TopLevelUnitsSwap the board reads the same before and
// after; the list of bodies is what shows that the two fighters traded cells.
INSTANTIATE_TEST_SUITE_P(
    Drops, MergeGridDropTest,
    ::testing::Values(DropCase{"MoveToEmptyCell",
                               {{0, EntityType::Fighter, 1}},
                               0,
                               6,
                               {{6, EntityType::Fighter, 1}},
                               true,
                               {{0, 6}}},
                      DropCase{
                          "TapGoesBack", {{0, EntityType::Fighter, 1}}, 0, 0, {{0, EntityType::Fighter, 1}}},
                      DropCase{"EqualUnitsMerge",
                               {{0, EntityType::Fighter, 3}, {1, EntityType::Fighter, 3}},
                               0,
                               1,
                               {{1, EntityType::Fighter, 4}}},
                      DropCase{"OtherTypeSwaps",
                               {{0, EntityType::Fighter, 1}, {1, EntityType::Archer, 1}},
                               0,
                               1,
                               {{0, EntityType::Archer, 1}, {1, EntityType::Fighter, 1}},
                               true,
                               {{0, 1}, {1, 0}}},
                      DropCase{"OtherLevelSwaps",
                               {{0, EntityType::Fighter, 3}, {1, EntityType::Fighter, 2}},
                               0,
                               1,
                               {{0, EntityType::Fighter, 2}, {1, EntityType::Fighter, 3}},
                               true,
                               {{0, 1}, {1, 0}}},
                      DropCase{"TopLevelUnitsSwap",
                               {{0, EntityType::Fighter, 10}, {1, EntityType::Fighter, 10}},
                               0,
                               1,
                               {{0, EntityType::Fighter, 10}, {1, EntityType::Fighter, 10}},
                               true,
                               {{0, 1}, {1, 0}}},
                      DropCase{"EmptyStartCellDoesNothing",
                               {{1, EntityType::Archer, 2}},
                               0,
                               1,
                               {{1, EntityType::Archer, 2}},
                               false}),
    [](const ::testing::TestParamInfo<DropCase>& param) { return std::string(param.param.name); });

// Follows two merges of 3 + 3 into level 4, where the first writes the card preferences and asks
// for the card view and the second must not ask again.
TEST_F(MergeGridTest, AMergeShowsTheCloudAndUnlocksTheCardTheFirstTimeOnly) {
    PreferenceStore& prefs = PreferenceStore::Instance();
    Entity* dragged = Put(EntityType::Fighter, 3, 0);
    Entity* target = Put(EntityType::Fighter, 3, 1);
    DragCells(0, 1);
    // Read before any further Run: the merged unit must already stand on the target cell, while
    // the dragged body still has its animation to finish.
    Entity* merged = Unit(1);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->entityLevel, 4);
    EXPECT_FALSE(target->gameObject->activeSelf()) << "the target's body goes back at once";
    EXPECT_EQ(ActiveCount("CloudVFX"), 1);
    // The entry also holds idle clouds, so the position is checked on active ones; the count above
    // makes sure there is one to check.
    for (GameObject* cloud : pool->Entry("CloudVFX")->allObjects) {
        if (cloud->activeSelf()) {
            EXPECT_EQ(cloud->transform->position(), merged->transform->position() + Vector3(0, 1, 0));
        }
    }
    EXPECT_EQ(prefs.GetInt("HaveCard_FighterLVL4", 0), 1);
    EXPECT_EQ(prefs.GetInt("have_new_card_fighter", 0), 1);
    // The board's collection has no cards, so asking for the card view says which was asked for.
    auto cardAsked = [] {
        // Counts over the whole log, which is not cleared in between, so a second request would
        // raise the result to 2.
        const auto& msgs = Log::Messages();
        return std::count(msgs.begin(), msgs.end(), "Missing collection card: FighterLVL4");
    };
    EXPECT_EQ(cardAsked(), 1);
    Run(0.5);
    EXPECT_FALSE(dragged->gameObject->activeSelf())
        << "the dragged body hides itself at the end of its animation";

    // A second level-4 fighter is no news.
    Put(EntityType::Fighter, 3, 5);
    // Cells 5 and 6 are used because the merged unit still stands on cell 1.
    Put(EntityType::Fighter, 3, 6);
    DragCells(5, 6);
    EXPECT_EQ(Unit(6)->entityLevel, 4);
    EXPECT_EQ(prefs.GetInt("have_new_card_fighter", 0), 1);
    // The preference above would read 1 either way; the unchanged count is what shows that the
    // second merge announced nothing.
    EXPECT_EQ(cardAsked(), 1);

    // A bought unit shows its cloud but never unlocks a card.
    grid->AddEntity(EntityType::Archer, 1, true, -1, false);
    // HasKey tells a preference that was never written from one written as 0.
    EXPECT_FALSE(prefs.HasKey("HaveCard_ArcherLVL1"));
    EXPECT_FALSE(prefs.HasKey("have_new_card_archer"));
}

// Keeps one touch down and moves it across cells with different outcomes, checking the highlight
// after each frame.
TEST_F(MergeGridTest, TheCellUnderTheFingerShowsWhatTheDropWouldDo) {
    Entity* dragged = Put(EntityType::Fighter, 3, 0);
    Put(EntityType::Fighter, 2, 1);
    Put(EntityType::Fighter, 3, 2);
    const MergeSlot* start = Cell(0);
    Frame([&] { Input::PressTouch(0, ScreenOfCell(0)); });
    EXPECT_TRUE(grid->isDrag);
    EXPECT_EQ(grid->_currentSelectIndex, 0);

    struct Step {
        const char* name;
        // A function rather than a fixed point, so the screen position is worked out when its step
        // runs.
        std::function<Vector2()> at;
        int cell;  // the cell that lights up
        Color tint;
    };
    // A swap has its own tint; merging, moving and going home share the other. The dotted texture
    // marks the target in each case.
    const Step steps[] = {
        {"swap", [&] { return ScreenOfCell(1); }, 1, grid->_replaceColor},
        {"merge", [&] { return ScreenOfCell(2); }, 2, grid->_selectColor},
        {"move", [&] { return ScreenOfCell(7); }, 7, grid->_selectColor},
        {"off the cells: home", [&] { return OffCellPoint(); }, 0, grid->_selectColor},
    };
    int lit = -1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Frame([&] { Input::MoveTouch(0, s.at()); });
        EXPECT_EQ(grid->_lastSelectIndex, s.cell);
        EXPECT_EQ(Cell(s.cell)->_meshRenderer.color, s.tint);
        EXPECT_EQ(Cell(s.cell)->_meshRenderer.mainTexture, Cell(s.cell)->_dottedSlot);
        // The first step has no earlier cell to check, and a cell that stayed lit must not be
        // expected at rest.
        if (lit >= 0 && lit != s.cell) {
            EXPECT_EQ(Cell(lit)->_meshRenderer.color, grid->_defaultColor)
                << "the previous cell is back to rest";
            EXPECT_EQ(Cell(lit)->_meshRenderer.mainTexture, Cell(lit)->_defaultSlot);
        }
        lit = s.cell;
    }
    // The body floats after the finger.
    EXPECT_GT(dragged->transform->position().y, 0.2f);
    // The body must be lifted off the board but not fly away: its height stays above 0.2 and at
    // most 1.5. By now the finger is beside the board, so x must have grown from the start cell.
    EXPECT_LE(dragged->transform->position().y, 1.5f);
    EXPECT_GT(dragged->transform->position().x, start->tr->position().x);

    Frame([&] { Input::ReleaseTouch(0, OffCellPoint()); });
    // Gives the way home time to finish before the rest state is checked.
    Run(0.4);
    EXPECT_EQ(Unit(0), dragged) << "released off the cells, the unit goes home";
    ExpectAtRestOnTheirCells();
}

TEST_F(MergeGridTest, AFullBoardRefusesTheSecondUnitOfARewardedPurchase) {
    // Fills cells 0 to 13 and leaves 14 as the one free cell.
    for (int i = 0; i < layout::CELL_COUNT - 1; ++i) Put(EntityType::Archer, 1, i);
    ASSERT_TRUE(grid->HaveEmptySlots());
    grid->AddEntity(EntityType::Fighter, 1, true, -1, true);
    // A cell of -1 lets the board choose an empty one. The first call takes cell 14, so this one
    // finds none and has to hand its body back.
    grid->AddEntity(EntityType::Fighter, 1, true, -1, true);
    ASSERT_NE(Unit(14), nullptr);
    EXPECT_EQ(Unit(14)->entityType, EntityType::Fighter);
    EXPECT_FALSE(grid->HaveEmptySlots());
    EXPECT_EQ(grid->GetEntityCount(), 15);
    EXPECT_TRUE(Logged("No empty cells to add: FighterLVL1"));
    EXPECT_EQ(ActiveCount("FighterLVL1"), 1) << "the refused body went back to the pool";
    EXPECT_EQ(ActiveCount("CloudVFX"), 1) << "no cloud for the refused unit";
}

TEST_F(MergeGridTest, ALevelAboveTheTopIsRefusedWithoutTouchingThePool) {
    grid->AddEntity(EntityType::Archer, 11, true, -1, true);
    EXPECT_TRUE(Logged("Can't add ArcherLVL11, Max entity lvl - 10"));
    // The level check has to come before the body is looked up; this message would show that the
    // lookup had been tried.
    EXPECT_FALSE(Logged("No object: ArcherLVL11"));
    EXPECT_EQ(grid->GetEntityCount(), 0);
    EXPECT_EQ(ActiveCount("CloudVFX"), 0);
}

TEST_F(MergeGridTest, AnUnknownCellGivesTheBodyBack) {
    // Cells run from 0 to 14, so 40 names none. The unit is refused, and its body must not stay
    // active outside the board.
    grid->AddEntity(EntityType::Fighter, 1, true, 40, false);
    EXPECT_EQ(ActiveCount("FighterLVL1"), 0);
    EXPECT_EQ(grid->GetEntityCount(), 0);
}

// Put neither merges nor swaps as a drag would: the old body is switched off, the new one takes
// the cell, and the count stays at 1.
TEST_F(MergeGridTest, AddingOnAnOccupiedCellReplacesItsUnit) {
    Entity* old = Put(EntityType::Fighter, 2, 4);
    Entity* now = Put(EntityType::Archer, 5, 4);
    EXPECT_FALSE(old->gameObject->activeSelf());
    EXPECT_EQ(Unit(4), now);
    EXPECT_EQ(now->transform->position(), Cell(4)->tr->position());
    EXPECT_EQ(grid->GetEntityCount(), 1);
}

TEST_F(MergeGridTest, LoadingTheSaveRestoresTheArmyWithoutEffectsCardsOrSave) {
    // With saving allowed, the absent file at the end proves that loading itself does not save.
    // Otherwise the tutorial alone would explain it.
    PreferenceStore::Instance().SetInt("first_tutorial", 1);
    SaveData data;
    data.allEntity = {{EntityType::Fighter, 1, 0}, {EntityType::Archer, 1, 1}, {EntityType::Archer, 7, 9}};
    // Raises the loaded event with data made in memory, so no file is read or needed.
    SaveLoadManager::onLoaded().Invoke(data);
    EXPECT_EQ(Board(), data.allEntity);
    ExpectAtRestOnTheirCells();
    EXPECT_EQ(ActiveCount("CloudVFX"), 0);
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("HaveCard_ArcherLVL7"));
    EXPECT_FALSE(std::filesystem::exists(GameEnvironment::SaveFilePath()));
}

// The archer is placed first but on the higher cell, so order of placement and order of cells
// differ.
TEST_F(MergeGridTest, TheSaveListsUnitsInCellOrder) {
    Put(EntityType::Archer, 2, 5);
    Put(EntityType::Fighter, 1, 2);
    const std::vector<EntityData> want = {{EntityType::Fighter, 1, 2}, {EntityType::Archer, 2, 5}};
    // Gather collects the data in memory, which lets the order be checked before any file exists.
    EXPECT_EQ(SaveLoadManager::Gather().allEntity, want);

    // Nothing is written before the tutorial is through; afterwards every drop is saved.
    DragCells(2, 2);
    EXPECT_FALSE(SavedFile().has_value());
    PreferenceStore::Instance().SetInt("first_tutorial", 1);
    // The archer moves from 5 to 3 and still comes after the fighter on 2.
    DragCells(5, 3);
    ASSERT_TRUE(SavedFile().has_value());
    EXPECT_EQ(SavedFile()->allEntity,
              (std::vector<EntityData>{{EntityType::Fighter, 1, 2}, {EntityType::Archer, 2, 3}}));
}

TEST_F(MergeGridTest, TouchesAreIgnoredOutsideTheLobbyUnderPanelsAndDuringADrop) {
    Entity* unit = Put(EntityType::Fighter, 1, 0);
    struct Case {
        const char* name;
        // The cases share one board, so each reset undoes its set before the next case runs.
        std::function<void()> set, reset;
    };
    const Case cases[] = {
        {"fight", [&] { game->gameState = GameState::Fight; }, [&] { game->gameState = GameState::Lobby; }},
        {"overlay", [&] { settingsPanel->SetActive(true); }, [&] { settingsPanel->SetActive(false); }},
        {"drop running", [&] { grid->canMove = false; }, [&] { grid->canMove = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        Drag(ScreenOfCell(0), ScreenOfCell(3));
        // The whole gesture must pass unnoticed: no drag begins, no cell is selected and the unit
        // stays where it was.
        EXPECT_FALSE(grid->isDrag);
        EXPECT_EQ(grid->_currentSelectIndex, -1);
        EXPECT_EQ(Unit(0), unit);
        EXPECT_EQ(Unit(3), nullptr);
        c.reset();
    }

    // A touch while a real drop animates is ignored too, and the drop still lands.
    Frame([&] { Input::PressTouch(0, ScreenOfCell(0)); });
    Frame([&] { Input::ReleaseTouch(0, ScreenOfCell(0)); });  // a tap: 0.2 s back home
    // The second press has to fall inside the running drop; if the drop were already over, the
    // checks below would say nothing about it.
    ASSERT_FALSE(grid->canMove);
    Frame([&] { Input::PressTouch(0, ScreenOfCell(0)); });
    EXPECT_FALSE(grid->isDrag);
    Frame([&] { Input::MoveTouch(0, ScreenOfCell(4)); });
    // Cell 4 is empty and would take the unit, so it staying on 0 shows that the touch was ignored
    // from its press onwards.
    Frame([&] { Input::ReleaseTouch(0, ScreenOfCell(4)); });
    Run(0.4);
    EXPECT_EQ(Unit(0), unit);
    EXPECT_EQ(Unit(4), nullptr);
    ExpectAtRestOnTheirCells();
}

// The touch is cancelled over cell 6, an empty cell where a normal release would have put the unit
// down. A cancel must not count as a drop there.
TEST_F(MergeGridTest, ACancelledTouchSendsTheUnitHome) {
    Entity* unit = Put(EntityType::Fighter, 1, 0);
    Frame([&] { Input::PressTouch(0, ScreenOfCell(0)); });
    Frame([&] { Input::MoveTouch(0, ScreenOfCell(6)); });
    Frame([&] { Input::CancelTouch(0); });
    Run(0.4);
    EXPECT_EQ(Unit(0), unit);
    EXPECT_EQ(Unit(6), nullptr);
    ExpectAtRestOnTheirCells();
}

TEST_F(MergeGridTest, UnitsComeBackToTheirCellsAfterAFight) {
    // Two units caught mid-fight, away from their cells: walking somewhere else, striking, and
    // one about to fall.
    Entity* a = Put(EntityType::Fighter, 1, 0);
    Entity* b = Put(EntityType::Archer, 2, 3);
    for (Entity* e : {a, b}) {
        e->ResetStats();
        // Gives each unit leftovers of a fight that the board has to undo: an active agent with a
        // destination, a turned body, a set Attack flag and a Move state.
        e->SetAgentActive(true);
        e->transform->SetPosition({3, 0, 8});
        e->transform->SetRotation(Quaternion::Euler(0, 120, 0));
        e->agent->SetDestination({-4, 0, 12});
        e->anim->SetBool("Attack", true);
        e->animationState = AnimationState::Move;
    }
    Run(0.2);
    // No frame runs between this trigger and the return to the board, so it is still pending and
    // would play the fall unless the return clears it.
    b->anim->SetTrigger("Die");
    grid->EntityToGrid();
    // For a second they stand on their cells, facing the enemy side, in the board's idle pose:
    // nobody walks on, strikes or falls.
    std::set<std::string> states;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        // A set keeps each state seen, so a single frame in any other state is enough to fail.
        for (Entity* e : {a, b}) states.insert(e->anim->CurrentStateName());
    }
    EXPECT_EQ(states, std::set<std::string>{"MergeIdle"});
    for (Entity* e : {a, b}) {
        EXPECT_LT(Quaternion::Angle(e->transform->rotation(), Quaternion::Identity()), 1e-3f);
        // This field is separate from the animator's own state and was set to Move above, so it
        // needs its own reset.
        EXPECT_EQ(e->animationState, AnimationState::Idle);
    }
    ExpectAtRestOnTheirCells();
}

TEST_F(MergeGridTest, ClearingTheBoardReturnsEveryBodyAndSaves) {
    PreferenceStore::Instance().SetInt("first_tutorial", 1);
    Entity* a = Put(EntityType::Fighter, 1, 0);
    Entity* b = Put(EntityType::Archer, 4, 8);
    // Takes effect at once: the checks follow without running a frame.
    grid->ClearGrid();
    EXPECT_FALSE(a->gameObject->activeSelf());
    EXPECT_FALSE(b->gameObject->activeSelf());
    EXPECT_EQ(grid->GetEntityCount(), 0);
    // An empty army is still written out. The file must exist and list no units, which differs
    // from having no save.
    ASSERT_TRUE(SavedFile().has_value());
    EXPECT_TRUE(SavedFile()->allEntity.empty());
}

}  // namespace
}  // namespace vx::testing
