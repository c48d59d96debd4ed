/*
 * Tests the checks that compare a folder of balance sheets with the bundled values and list what
 * is wrong in it. The fixture gives each test its own temporary copy of the bundled sheets; a test
 * edits, renames or removes files there, then Checked() loads the folder and checks it against a
 * table read from the source tree. Problems come back as text, so the tests look for pieces of a
 * message, and that wording is part of the contract. The last test covers the separate check that
 * a data folder holds the bundled sheets at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "fixtures/BundledBalance.h"
#include "fixtures/TestDataDir.h"
#include "game/core/BalanceChecks.h"
#include "game/core/BalanceKeys.h"
#include "game/core/BalanceSheet.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The position is the sheet's index: id "6" is looked up as 6.csv or 6, and its rows land in
// source.sheets[6].
const std::array<std::string, 9> IDS = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which Edit then
// reports as text not found.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces `from` by `to` in one sheet of a folder.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    const size_t at = text.find(from);
    // If a bundled sheet changes so that the text is gone, the edit fails loudly instead of
    // leaving the sheet as it was. ASSERT only returns from Edit, so the calling case still runs
    // to its end.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class BalanceChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        dir = MakeTestDataDir("vx-checks");
        // Without the recursive option, copy takes the files directly inside the folder and
        // creates dir when it does not exist. The case loop below relies on that after it has
        // removed dir.
        fs::copy(VANTRIX_SOURCE_DATA_DIR "/balance", dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    BalanceSource Checked() {
        BalanceSource source = LoadBalanceFolder(dir.string(), IDS);
        CheckBalanceSource(source, bundled);
        return source;
    }

    fs::path dir;
    // Read from the source tree and not from dir, so a test's edits cannot change the values they
    // are compared with.
    const BalanceTable bundled = LoadBundledBalance(VANTRIX_SOURCE_DATA_DIR "/balance");
};

// The list of keys the game reads and the bundled sheets describe the same game: every bundled
// key is read, every needed key is bundled, and the bundled copy passes its own checks.
TEST_F(BalanceChecksTest, TheBundledSheetsGiveExactlyTheKeysTheGameReads) {
    for (const auto& [key, value] : bundled) EXPECT_TRUE(BalanceKeys::SheetOf(key).has_value()) << key;
    for (const std::string& key : BalanceKeys::Needed()) EXPECT_EQ(bundled.count(key), 1u) << key;
    const BalanceSource source = Checked();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(source.problems.empty()) << source.problems.front();
    EXPECT_EQ(source.Keys(), static_cast<int>(bundled.size()));
}

// Each edit a designer may get wrong is named: the sheet, the key and the value.
TEST_F(BalanceChecksTest, EachProblemNamesSheetKeyAndValue) {
    // Each case breaks a fresh folder in one way. In the second, the level 5 reduction goes from
    // 3.5 to 12 while the RPG cooldown is 10, which would leave -2 s, under the 1 s floor.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> edit;
        std::vector<std::string> expected;  // one problem holding all these texts, for each
    } cases[] = {
        {"a misspelled key is unknown, and the key it should be is missing",
         [](const fs::path& d) {
             std::ofstream(d / "buy_entity.csv", std::ios::trunc)
                 << "BASE PRICE,50\nPRICE COEFFICIENT,1.08\nSTART GAME MONY,600\n";
         },
         {"BUY_ENTITY_URL: unknown key \"START GAME MONY\" = 600",
          "BUY_ENTITY_URL gives no \"START GAME MONEY\"; the bundled value " +
              std::to_string(BundledBalanceInt("START GAME MONEY")) + " is kept"}},
        {"a cooldown reduction as long as a cooldown",
         [](const fs::path& d) { Edit(d / "skill_passive.csv", "3,3.5\n", "3,12\n"); },
         {"SKILL_PASSIVE_URL: \"COOLDOWN REDUCTION5\" = 12 takes \"RPG COOLDOWN1\" = 10 below 1 s"}},
        {"a cooldown the reduction passive's absence already uses up",
         [](const fs::path& d) {
             // With the reduction down to a single level of 0.5 s, 1.5 - 0.5 still leaves 1 s. The
             // fault must therefore come from the 1 s lost without the passive: 1.5 - 1 = 0.5,
             // below the floor, and it is reported against the active sheet.
             Edit(d / "skill_passive.csv", "COOLDOWN REDUCTION,1.5,2,2.5,3,3.5", "COOLDOWN REDUCTION,0.5");
             Edit(d / "skill_active.csv", "RPG COOLDOWN,10", "RPG COOLDOWN,1.5");
         },
         {"SKILL_ACTIVE_URL: \"RPG COOLDOWN1\" = 1.5 falls below 1 s with the 1 s every skill loses"}},
        {"a sheet that is not in the folder",
         [](const fs::path& d) { fs::remove(d / "gold.csv"); },
         {"GOLD_URL not found in", "gold.csv, 3.csv and 3"}},
        {"a value out of its key's range",
         [](const fs::path& d) { Edit(d / "player_level.csv", "BASE XP,100", "BASE XP,-5"); },
         {"PLAYER_LEVEL_URL: \"BASE XP\" = -5 is out of range", "PLAYER_LEVEL_URL gives no \"BASE XP\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is rebuilt for each case, as edits left from an earlier one would add
        // problems of their own.
        fs::remove_all(dir);
        fs::copy(VANTRIX_SOURCE_DATA_DIR "/balance", dir);
        c.edit(dir);
        const BalanceSource source = Checked();
        // Each text is searched for on its own in the whole list, so the order of the problems
        // does not matter and further problems do not fail the case.
        for (const std::string& text : c.expected) {
            bool found = false;
            for (const std::string& p : source.problems) found = found || p.find(text) != std::string::npos;
            EXPECT_TRUE(found) << "no problem says: " << text << "\n  got: "
                               << (source.problems.empty() ? "nothing" : source.problems.front());
        }
    }
}

// A sheet may also be named by its id, as a designer's export often is.
TEST_F(BalanceChecksTest, ASheetIsFoundByItsIdToo) {
    fs::rename(dir / "buy_entity.csv", dir / "6.csv");
    fs::rename(dir / "gold.csv", dir / "3");
    // 4321 differs from the bundled figure, so finding it later proves that 6.csv was read and the
    // bundled value was not used instead.
    std::ofstream(dir / "6.csv", std::ios::trunc)
        << "BASE PRICE,50\nPRICE COEFFICIENT,1.08\nSTART GAME MONEY,4321\n";
    const BalanceSource source = Checked();
    EXPECT_TRUE(source.problems.empty()) << source.problems.front();
    ASSERT_TRUE(source.sheets[6].has_value());
    EXPECT_EQ(source.sheets[6]->at("START GAME MONEY"), 4321.0f);
    EXPECT_TRUE(source.sheets[3].has_value());
}

TEST_F(BalanceChecksTest, TheBundledFolderMustHoldTheNineSheets) {
    const fs::path data = dir / "data";
    EXPECT_NE(BundledBalanceProblem(data.string()).find("is missing"), std::string::npos);
    // The parent must exist first, because the copy creates only the last folder of its target
    // path.
    fs::create_directories(data);
    fs::copy(VANTRIX_SOURCE_DATA_DIR "/balance", data / "balance");
    // An empty string means that no problem was found.
    EXPECT_EQ(BundledBalanceProblem(data.string()), "");
    fs::remove(data / "balance/skill_active.csv");
    EXPECT_NE(BundledBalanceProblem(data.string()).find("lacks balance/skill_active.csv"), std::string::npos);
}

}  // namespace
}  // namespace vx
