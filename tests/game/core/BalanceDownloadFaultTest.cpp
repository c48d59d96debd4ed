/*
 * Runs the whole game against a loopback server that misbehaves and checks that it still reaches
 * the game scene with usable balance values. Each test fills a server with the bundled sheets,
 * then breaks the server or replaces single sheets, starts a GameHarness on its address and waits
 * for the scene before looking at state, table or log. That wait must come first, since the
 * balance is examined as it stands once the scene is up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "fixtures/BundledBalance.h"
#include "fixtures/GameHarness.h"
#include "fixtures/LoopbackServer.h"
#include "game/core/BalanceSheet.h"
#include "game/core/DebugBalanceLoaded.h"

namespace vx {
namespace {

using ::testing::HasSubstr;

std::string Bundled(const char* file) {
    std::ifstream in(std::string(VANTRIX_SOURCE_DATA_DIR) + "/balance/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The sheet's position in BALANCE_SHEETS is the id it is served under, so "1" is the fighter sheet
// in the cases below.
void ServeBundled(LoopbackServer& server) {
    for (size_t i = 0; i < BALANCE_SHEETS.size(); ++i)
        server.SetSheet(std::to_string(i), Bundled(BALANCE_SHEETS[i].fileName));
}

int LogLinesWith(const std::string& text) {
    int n = 0;
    // The comparison adds 1 for a line holding the text and 0 otherwise. Only the lines that
    // Recent(200) returns are counted.
    for (const std::string& m : Log::Recent(200)) n += m.find(text) != std::string::npos;
    return n;
}

TEST(BalanceDownloadFaultTest, ABrokenServerNeverStopsTheGameAndEachFailureNamesSheetAndAddress) {
    // The connection flag turns false even if just one sheet cannot be downloaded, as with the
    // oversized one, while the other sheets still supply at least 100 keys. A garbage sheet does
    // arrive, so it leaves the flag true.
    struct Case {
        const char* name;
        std::function<void(LoopbackServer&, LoopbackServer&)> fault;
        bool connection;
        size_t expectedKeysAtLeast;
    } cases[] = {
        {"refused", [](LoopbackServer&, LoopbackServer&) {}, false, 0},
        {"slow", [](LoopbackServer& s, LoopbackServer&) { s.SetDelayMs(60); }, true, 100},
        {"redirecting", [](LoopbackServer& s, LoopbackServer& to) { s.RedirectSheetsTo(to.BaseUrl()); }, true,
         100},
        {"oversized", [](LoopbackServer& s, LoopbackServer&) { s.SetOversized("1", 5 * 1024 * 1024); }, false,
         100},
        {"garbage", [](LoopbackServer& s, LoopbackServer&) { s.SetGarbage("2"); }, true, 100},
    };
    for (const Case& c : cases) {
        // Both servers are new for each case, so a fault set in one does not reach the next.
        LoopbackServer server, target;
        ServeBundled(server);
        ServeBundled(target);
        c.fault(server, target);
        const std::string base =
            std::string(c.name) == "refused" ? LoopbackServer::RefusedBaseUrl() : server.BaseUrl();
        GameHarness game({base, 1, {}});
        ASSERT_TRUE(game.WaitForGameScene()) << c.name;
        auto s = game.State();
        EXPECT_EQ(s["balance"]["loaded"], true) << c.name;
        EXPECT_EQ(s["balance"]["connection"], c.connection) << c.name;
        EXPECT_GE(s["balance"]["keys"].get<size_t>(), c.expectedKeysAtLeast) << c.name;
        if (!c.connection) {
            const std::string sheet =
                std::string(c.name) == "refused" ? "LEVEL_BALANCE_URL" : "ENTITY_FIGHTER_URL";
            const std::string gid = std::string(c.name) == "refused" ? "0" : "1";
            // The "&" after the id ends the match there, so gid=1 cannot also match a longer id
            // that begins with 1.
            EXPECT_EQ(LogLinesWith("[warning] Balance sheet " + sheet + " not downloaded from " + base +
                                   "/pub?gid=" + gid + "&"),
                      1)
                << c.name;
        }
    }
}

TEST(BalanceDownloadFaultTest, AByteOrderMarkAndOutOfRangeValuesKeepTheBundledValues) {
    LoopbackServer server;
    ServeBundled(server);
    server.SetSheet("0",
                    "\xEF\xBB\xBF"
                    "BASE HP,321\nSTART GAME MONEY,-50\nChapter 1 coefficient,-2\n");
    // Values are judged one by one: FighterLVL2 keeps its health of 333 although its damage of 0
    // is dropped.
    server.SetSheet("1", "Unit,Health,Damage\nFighterLVL1,-100,-20\nFighterLVL2,333,0\n");
    server.SetSheet("6", "BASE PRICE,50\nPRICE COEFFICIENT,1.08\n");  // its START GAME MONEY is elsewhere
    // LVL1 loses both ends because 80 is above 50, LVL2 loses its negative minimum, and LVL3 is a
    // valid range that must survive.
    server.SetSheet("3", "Level,Min,Max\nLVL1,80,50\nLVL2,-5,10\nLVL3,70,90\n");
    GameHarness game({server.BaseUrl(), 1, {}});
    ASSERT_TRUE(game.WaitForGameScene());
    const BalanceTable& data = DebugBalanceLoaded::Instante->data;
    EXPECT_EQ(data.count("BASE HP"), 1u) << "the mark must not hide the first key";
    EXPECT_FLOAT_EQ(data.at("BASE HP"), 321);
    for (const char* dropped :
         {"START GAME MONEY", "Chapter 1 coefficient", "FighterLVL1Health", "FighterLVL1Damage",
          "FighterLVL2Damage", "GoldLVL1Min", "GoldLVL1Max", "GoldLVL2Min"})
        EXPECT_EQ(data.count(dropped), 0u) << dropped;
    EXPECT_FLOAT_EQ(data.at("FighterLVL2Health"), 333);
    EXPECT_FLOAT_EQ(data.at("GoldLVL3Max"), 90);
    EXPECT_EQ(LogLinesWith("Balance sheet LEVEL_BALANCE_URL: \"START GAME MONEY\" = -50 is out of range"), 1);
    EXPECT_EQ(game.State()["money"], BundledBalanceInt("START GAME MONEY"))
        << "a new game starts with sane gold";
}

}  // namespace
}  // namespace vx
