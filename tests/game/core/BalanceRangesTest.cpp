/*
 * Tests the filter that removes unusable values from a parsed sheet before the game sees them.
 * DropOutOfRangeBalance works in place on the table, returns how many keys it removed and logs a
 * warning that names the sheet and the key. The first test judges single values, the second the
 * pairs that form a range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/BalanceRanges.h"

namespace vx {
namespace {

TEST(BalanceRangesTest, EachKeyKeepsOnlySaneValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The limit depends on the key: 0 is fine for starting money or a gold minimum but not for
    // health, damage, prices or coefficients. A key of no known kind, such as "some note", may be
    // negative but must still be finite and not as large as 2e9.
    struct Case {
        const char* key;
        float value;
        bool kept;
    } cases[] = {
        {"START GAME MONEY", 600, true},
        {"START GAME MONEY", 0, true},
        {"START GAME MONEY", 1e30f, false},
        {"START GAME MONEY", -1, false},
        {"START GAME MONEY", nan, false},
        {"START GAME MONEY", inf, false},
        {"BASE HP", 250, true},
        {"BASE HP", 0, false},
        {"Chapter 2 coefficient", 1.5f, true},
        {"Chapter 2 coefficient", 0, false},
        {"Chapter 1 money coefficient", nan, false},
        {"GoldLVL1Min", 0, true},
        {"GoldLVL1Max", -5, false},
        {"ExperienceLVL3Min", -1, false},
        {"FighterLVL1Health", nan, false},
        {"FighterLVL1Health", 100, true},
        {"ArcherLVL4Damage", -3, false},
        {"ArcherLVL4Damage", 0, false},
        {"BASE XP", 0, false},
        {"XP COEFFICIENT", -1.45f, false},
        {"PRICE COEFFICIENT", 1.08f, true},
        {"BASE PRICE", 0, false},
        {"ARMOR2", 0.9f, true},
        {"HPBOOST1", 0, false},
        {"RPG COOLDOWN1", -10, false},
        {"METEOR HITRADIUS3", 2.5f, true},
        {"some note", -7, true},
        {"some note", nan, false},
        {"some note", 2e9f, false},
    };
    Log::SetConsole(false);
    for (const Case& c : cases) {
        BalanceTable sheet{{c.key, c.value}};
        // Cleared for each case, so the single message expected below can only come from this
        // value.
        Log::ClearRecent();
        DropOutOfRangeBalance(sheet, "SHEET_URL");
        EXPECT_EQ(sheet.count(c.key) == 1, c.kept) << c.key << " = " << c.value;
        if (!c.kept) {
            ASSERT_EQ(Log::Messages().size(), 1u) << c.key;
            EXPECT_NE(Log::Messages().front().find(std::string("SHEET_URL: \"") + c.key + "\""),
                      std::string::npos)
                << Log::Messages().front();
        }
    }
}

TEST(BalanceRangesTest, ARangeWhoseEndsCrossLosesBothEnds) {
    Log::SetConsole(false);
    Log::ClearRecent();
    // Level 1 crosses, 80 above 50, and nothing tells which end is wrong, so both go. Level 2 has
    // equal ends, which is a valid range of one value.
    BalanceTable sheet{{"GoldLVL1Min", 80}, {"GoldLVL1Max", 50}, {"GoldLVL2Min", 60}, {"GoldLVL2Max", 60}};
    EXPECT_EQ(DropOutOfRangeBalance(sheet, "GOLD_URL"), 2);
    EXPECT_EQ(sheet, (BalanceTable{{"GoldLVL2Min", 60}, {"GoldLVL2Max", 60}}));
    // Two keys are removed, yet one message covers the pair.
    ASSERT_EQ(Log::Messages().size(), 1u);
    EXPECT_NE(Log::Messages().front().find("\"GoldLVL1Min\" = 80 is above \"GoldLVL1Max\" = 50"),
              std::string::npos);
}

}  // namespace
}  // namespace vx
