/*
 * Tests how the CSV text of a balance sheet becomes a flat table from key to number. The kind of a
 * sheet decides how a row's name, its column and its level are joined into keys; rows that cannot
 * be used are skipped with a warning, so that one bad cell does not cost the whole sheet. The
 * later tests load the real bundled sheets and check that the keys and figures the game depends on
 * are there.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "game/core/BalanceSheet.h"

namespace vx {
namespace {

class BalanceSheetTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so it is emptied before each test to let the warning
    // counts start at zero.
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearRecent();
    }
    int WarningsContaining(const std::string& text) {
        int n = 0;
        for (auto& m : Log::Messages()) n += m.find(text) != std::string::npos;
        return n;
    }
    BalanceTable table;
};

TEST_F(BalanceSheetTest, EachKindBuildsItsKeys) {
    // The inputs also cover the forms a sheet may arrive in: CRLF line ends, no newline after the
    // last row, a surplus cell, empty cells and spaces around a number. Kinds with a header row
    // skip it whatever it says, as "h,h,h" shows. In the per-level kinds the suffix is the cell's
    // position, so the 80 in "RPG DAMAGE,50,80" becomes "RPG DAMAGE2".
    struct Case {
        SheetKind kind;
        std::string csv;
        BalanceTable expected;
    } cases[] = {
        {SheetKind::KeyValue,
         "BASE HP,1200\nXP COEFFICIENT,1.45\n",
         {{"BASE HP", 1200}, {"XP COEFFICIENT", 1.45f}}},
        {SheetKind::Unit,
         "Unit,Health,Damage\r\nArcherLVL3,410,37\r\n",
         {{"ArcherLVL3Health", 410}, {"ArcherLVL3Damage", 37}}},
        {SheetKind::GoldRange, "Level,Min,Max\nLVL1,50,74", {{"GoldLVL1Min", 50}, {"GoldLVL1Max", 74}}},
        {SheetKind::ExperienceRange,
         "h,h,h\nLVL2,100,158,extra",
         {{"ExperienceLVL2Min", 100}, {"ExperienceLVL2Max", 158}}},
        {SheetKind::PassivePerLevel,
         "HPBOOST,1.1,1.2,1.3",
         {{"HPBOOST1", 1.1f}, {"HPBOOST2", 1.2f}, {"HPBOOST3", 1.3f}}},
        {SheetKind::ActivePerLevel,
         "RPG DAMAGE,50,80,,,\nRPG COOLDOWN, 10 ,,",
         {{"RPG DAMAGE1", 50}, {"RPG DAMAGE2", 80}, {"RPG COOLDOWN1", 10}}},
    };
    for (auto& c : cases) {
        // A new table for each case, since keys left from an earlier one would break the exact
        // comparison.
        BalanceTable t;
        ParseBalanceSheet(c.csv, c.kind, t, "TEST");
        EXPECT_EQ(t, c.expected) << c.csv;
    }
}

TEST_F(BalanceSheetTest, NumbersIgnoreTheMachineNumberFormat) {
    // A machine whose number format uses "," as the decimal point still reads "1.45" as 1.45.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string the pointer refers
    // to.
    std::string saved = old ? old : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
    const bool commaLocale = std::string(std::localeconv()->decimal_point) == ",";
    ParseBalanceSheet("XP COEFFICIENT,1.45\n", SheetKind::KeyValue, table, "TEST");
    // Restored before the first assertion that can leave the test; otherwise a failure would pass
    // the comma locale on to the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(commaLocale) << "de_DE.UTF-8 should use a decimal comma";
    EXPECT_FLOAT_EQ(table.at("XP COEFFICIENT"), 1.45f);
    // The whole cell must be a number: "1,45" is refused, not read as 1.
    EXPECT_FALSE(ParseSheetNumber("1,45").has_value());
    EXPECT_FLOAT_EQ(*ParseSheetNumber(" 12.5\r"), 12.5f);
}

TEST_F(BalanceSheetTest, CellsThatAreNotFiniteIntSizedNumbersAreMalformed) {
    for (const char* cell :
         {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e39", "3e9", "-2147483648", "2147483648"})
        EXPECT_FALSE(ParseSheetNumber(cell).has_value()) << cell;
    // Floats just below 2^31 are 128 apart, and 2147483648 - 128 = 2147483520.
    EXPECT_FLOAT_EQ(*ParseSheetNumber("2147483520"), 2147483520.0f);  // the largest float below 2^31
    EXPECT_FLOAT_EQ(*ParseSheetNumber("-1e9"), -1e9f);
    // In a sheet, such a row is skipped with a warning and the key keeps its built-in value.
    int added = ParseBalanceSheet(
        "Unit,Health,Damage\nFighterLVL1,nan,10\nFighterLVL2,inf,19\nFighterLVL3,"
        "5e9,30\nFighterLVL4,400,40\n",
        SheetKind::Unit, table, "ENTITY_FIGHTER_URL");
    // Only FighterLVL4 adds its two keys. One bad cell drops its whole row, so the valid damage of
    // 10 beside "nan" is not taken either, and each of the three bad rows logs one warning.
    EXPECT_EQ(added, 2);
    EXPECT_EQ(table.count("FighterLVL1Health"), 0u);
    EXPECT_EQ(table.count("FighterLVL3Health"), 0u);
    EXPECT_EQ(WarningsContaining("ENTITY_FIGHTER_URL"), 3);
}

TEST_F(BalanceSheetTest, MalformedRowsAndDuplicateKeysAreSkippedWithAWarning) {
    std::string csv =
        "Unit,Health,Damage\nFighterLVL1,100,10\nFighterLVL2,abc,19\nFighterLVL3,300\nFighterLVL1,999,"
        "99\nFighterLVL4,400,40\n";
    int added = ParseBalanceSheet(csv, SheetKind::Unit, table, "ENTITY_FIGHTER_URL");
    // FighterLVL1 and FighterLVL4 give two keys each.
    EXPECT_EQ(added, 4);
    EXPECT_EQ(table.at("FighterLVL1Health"), 100) << "the first value of a duplicate key stays";
    EXPECT_EQ(table.count("FighterLVL2Health"), 0u);
    EXPECT_EQ(table.count("FighterLVL3Health"), 0u);
    EXPECT_EQ(table.at("FighterLVL4Damage"), 40);
    // One warning for the row with "abc", one for the short row, and two for the repeated
    // FighterLVL1, whose health and damage are each a duplicate key.
    EXPECT_EQ(WarningsContaining("ENTITY_FIGHTER_URL"), 4);
}

// Both sheets go into the same table and the first value stays, so the order in which sheets are
// parsed decides which one wins.
TEST_F(BalanceSheetTest, KeysAreUniqueAcrossSheets) {
    ParseBalanceSheet("BASE HP,100", SheetKind::KeyValue, table, "A");
    ParseBalanceSheet("BASE HP,200", SheetKind::KeyValue, table, "B");
    EXPECT_EQ(table.at("BASE HP"), 100);
    EXPECT_EQ(WarningsContaining("duplicate key \"BASE HP\""), 1);
}

// The figure after "KEY," on its line of a bundled sheet, read straight from the text.
float SheetFigure(const std::string& file, const std::string& key) {
    std::ifstream in(std::string(VANTRIX_SOURCE_DATA_DIR "/balance/") + file);
    for (std::string line; std::getline(in, line);) {
        // rfind from position 0 tests whether the line starts with the key, and the comma keeps a
        // key from matching a longer one. stof stops at the first character that is not part of
        // the number, so further cells do no harm.
        if (line.rfind(key + ",", 0) == 0) return std::stof(line.substr(key.size() + 1));
    }
    // Marks the test as failed but does not stop it; the 0 is only there to let the caller go on.
    ADD_FAILURE() << key << " is not in " << file;
    return 0;
}

TEST_F(BalanceSheetTest, BundledSheetsHoldEveryKeyTheGameReads) {
    BalanceTable t = LoadBundledBalance(VANTRIX_SOURCE_DATA_DIR "/balance");
    std::vector<std::string> keys = {"START GAME MONEY",
                                     "BASE HP",
                                     "Chapter 1 coefficient",
                                     "Chapter 3 money coefficient",
                                     "BASE XP",
                                     "XP COEFFICIENT",
                                     "BASE PRICE",
                                     "PRICE COEFFICIENT",
                                     "ARMOR1",
                                     "HPBOOST5",
                                     "CHAINLIGHTING COOLDOWN1",
                                     "RPG DAMAGE5",
                                     "METEOR HITRADIUS1"};
    for (int l = 1; l <= 10; ++l) {
        for (const char* type : {"Fighter", "Archer"}) {
            keys.push_back(std::string(type) + "LVL" + std::to_string(l) + "Health");
            keys.push_back(std::string(type) + "LVL" + std::to_string(l) + "Damage");
        }
        keys.push_back("GoldLVL" + std::to_string(l) + "Min");
        keys.push_back("ExperienceLVL" + std::to_string(l) + "Max");
    }
    for (auto& k : keys) EXPECT_EQ(t.count(k), 1u) << k;
    // A decimal and a whole number come out as the sheets' own text says.
    EXPECT_FLOAT_EQ(t.at("XP COEFFICIENT"), SheetFigure("player_level.csv", "XP COEFFICIENT"));
    EXPECT_EQ(t.at("START GAME MONEY"), SheetFigure("buy_entity.csv", "START GAME MONEY"));
    // A cooldown has a value for level 1 only, so code that reads one must not build the key from
    // the skill's current level.
    EXPECT_EQ(t.count("CHAINLIGHTING COOLDOWN2"), 0u);
    EXPECT_TRUE(Log::Messages().empty()) << Log::Messages().front();
}

// The cooldown reduction is seconds taken off every active skill's cooldown, and not owning it
// already takes 1 s off: each bundled level must shorten every cooldown further, and leave it
// above zero so the skill still comes back.
TEST_F(BalanceSheetTest, BundledCooldownReductionShortensEveryCooldownAndKeepsItPositive) {
    BalanceTable t = LoadBundledBalance(VANTRIX_SOURCE_DATA_DIR "/balance");
    for (const char* skill : {"CHAINLIGHTING", "FROST BREATH", "HEAL", "INVULNERABILITY", "METEOR", "RPG"}) {
        const float cooldown = t.at(std::string(skill) + " COOLDOWN1");
        // The loop ends at the first level without a key, so a gap in the levels would cut it
        // short without any failure. The count of level 5 after the loops guards against that.
        for (int level = 1; t.count("COOLDOWN REDUCTION" + std::to_string(level)); ++level) {
            const float reduction = t.at("COOLDOWN REDUCTION" + std::to_string(level));
            EXPECT_GT(reduction, 1.0f) << "level " << level;
            // For RPG at level 5 this is 10 - 3.5 = 6.5 s.
            EXPECT_GT(cooldown - reduction, 0.0f) << skill << " at level " << level;
        }
    }
    EXPECT_EQ(t.count("COOLDOWN REDUCTION5"), 1u);
}

}  // namespace
}  // namespace vx
