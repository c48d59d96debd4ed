#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/BundledBalance.h"
#include "fixtures/TestDataDir.h"
#include "game/automation/SimulationTable.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

/// Runs `vantrix --simulate` (and the other simulator commands) as a designer would.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTestDataDir("vantrix-sim"); }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int code = -1;
        std::string out;  // standard output and error
    };
    Run Vantrix(const std::string& args) {
        // The player's folders are the test's own: the simulator must not make them.
        const std::string cmd = "HOME=" + (dir / "home").string() +
                                " XDG_DATA_HOME=" + (dir / "home/data").string() +
                                " XDG_CONFIG_HOME=" + (dir / "home/config").string() + " " + VANTRIX_BINARY +
                                " " + args + " 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
        Run run;
        std::array<char, 4096> buf{};
        while (fgets(buf.data(), buf.size(), pipe.get())) run.out += buf.data();
        run.code = WEXITSTATUS(pclose(pipe.release()));
        return run;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static SimulationTable Table(const fs::path& csv) {
        std::string error;
        auto table = ParseSimulationCsv(Read(csv), error);
        EXPECT_TRUE(table.has_value()) << csv << ": " << error;
        return table.value_or(SimulationTable{});
    }

    fs::path dir;
};

// The answer must not depend on how many processes share the work: the same games with the same
// seeds, whoever plays them. Each game is a new one: its first fight is the first level's first
// attempt, and it is won.
TEST_F(SimulatorTest, TheTableIsTheSameForAnyNumberOfJobs) {
    const Run one = Vantrix("--simulate 40 --games 4 --seed 5 --jobs 1 --out " + (dir / "one").string());
    const Run four = Vantrix("--simulate 40 --games 4 --seed 5 --jobs 4 --out " + (dir / "four").string());
    ASSERT_EQ(one.code, 0) << one.out;
    ASSERT_EQ(four.code, 0) << four.out;
    const std::string csv = Read(dir / "one/simulation.csv");
    EXPECT_EQ(csv, Read(dir / "four/simulation.csv"));
    EXPECT_EQ(one.out.rfind("simulated 4 games x 40 fights (seed 5, policy no-videos; sheets: bundled", 0),
              0u)
        << one.out;

    std::istringstream lines(csv);
    std::string comment, header;
    std::getline(lines, comment);
    std::getline(lines, header);
    EXPECT_EQ(
        comment.rfind(
            "# vantrix simulation: 4 games x 40 fights, seed 5, policy no-videos; sheets: bundled (", 0),
        0u);
    EXPECT_EQ(header,
              "game,fight,chapter,level,loop,global_level,attempt,win,gold_before,gold_after,gold_earned,"
              "next_price,"
              "army_power,enemy_power,board_units,player_level,skills,fight_seconds,policy");

    const SimulationTable table = Table(dir / "one/simulation.csv");
    ASSERT_EQ(table.rows.size(), 160u);
    std::map<int, std::map<int, int>> fightsAtLevel;  // game -> level -> fights so far
    for (const SimulationRow& row : table.rows) {
        EXPECT_EQ(row.r.attempt, ++fightsAtLevel[row.game][row.r.globalLevel]) << SimulationCsvLine(row);
        EXPECT_GE(row.r.goldBefore, 0);
        EXPECT_GE(row.r.goldAfter, 0);
        EXPECT_GT(row.r.boardUnits, 0);
        EXPECT_GT(row.r.nextPrice, 0);
        if (row.fight == 1) {
            EXPECT_EQ(row.r.globalLevel, 0) << "game " << row.game;
            EXPECT_TRUE(row.r.win) << "game " << row.game;
        }
    }
    for (int game = 1; game <= 4; ++game) EXPECT_EQ(table.rows[(game - 1) * 40].game, game);
    EXPECT_NE(Read(dir / "one/simulation.svg").rfind("<svg", 0), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "home")) << "the player's folders are never made";
}

// The player who watches every video is modelled too, and plays a different game.
TEST_F(SimulatorTest, TheVideosPolicyWatchesWhatIsOffered) {
    const Run plain = Vantrix("--simulate 12 --games 1 --seed 3 --out " + (dir / "plain").string());
    const Run videos =
        Vantrix("--simulate 12 --games 1 --seed 3 --policy videos --out " + (dir / "videos").string());
    ASSERT_EQ(plain.code, 0) << plain.out;
    ASSERT_EQ(videos.code, 0) << videos.out;
    const SimulationTable a = Table(dir / "plain/simulation.csv");
    const SimulationTable b = Table(dir / "videos/simulation.csv");
    ASSERT_EQ(a.rows.size(), 12u);
    ASSERT_EQ(b.rows.size(), 12u);
    EXPECT_EQ(b.plan.policy, BotPolicy::Videos);
    long long plainGold = 0, videoGold = 0;
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(b.rows[i].policy, BotPolicy::Videos);
        plainGold += a.rows[i].r.goldEarned();
        videoGold += b.rows[i].r.goldEarned();
    }
    // The wheel's claimed multiplier pays at least the fight's own gold, most often more.
    EXPECT_GT(videoGold, plainGold);
    EXPECT_NE(Read(dir / "plain/simulation.csv"), Read(dir / "videos/simulation.csv"));
}

// A designer tries a changed sheet from a folder, without a server; a mistake in it, or a source
// that cannot be reached, stops the run with the sheet, the key or the address named.
TEST_F(SimulatorTest, ADesignersSheetsAreTakenAndTheirMistakesStopTheRun) {
    const fs::path sheets = dir / "sheets";
    WriteSheetsWithStartGold(sheets, 4321);
    auto edit = [&sheets](const std::string& from, const std::string& to) {
        std::string text = Read(sheets / "buy_entity.csv");
        text.replace(text.find(from), from.size(), to);
        std::ofstream(sheets / "buy_entity.csv", std::ios::trunc) << text;
    };
    const Run bundled = Vantrix("--simulate 1 --games 1 --seed 2 --out " + (dir / "bundled").string());
    const Run rich = Vantrix("--simulate 1 --games 1 --seed 2 --sheets " + sheets.string() + " --out " +
                             (dir / "rich").string());
    ASSERT_EQ(bundled.code, 0) << bundled.out;
    ASSERT_EQ(rich.code, 0) << rich.out;
    const SimulationTable a = Table(dir / "bundled/simulation.csv");
    const SimulationTable b = Table(dir / "rich/simulation.csv");
    ASSERT_EQ(a.rows.size(), 1u);
    ASSERT_EQ(b.rows.size(), 1u);
    // The bot spends the extra gold on units before its first fight, so the army shows the
    // sheet's value.
    EXPECT_GT(b.rows[0].r.armyPower, 5 * a.rows[0].r.armyPower);
    EXPECT_EQ(b.plan.sheetSource, sheets.string());
    EXPECT_EQ(b.plan.sheetKeys, a.plan.sheetKeys);
    EXPECT_NE(rich.out.find("sheets: " + sheets.string() + ", "), std::string::npos) << rich.out;

    edit("START GAME MONEY,4321", "START GAME MONY,4321");
    const Run misspelled = Vantrix("--simulate 1 --games 1 --sheets " + sheets.string() + " --out " +
                                   (dir / "misspelled").string());
    EXPECT_NE(misspelled.code, 0);
    EXPECT_NE(misspelled.out.find("BUY_ENTITY_URL: unknown key \"START GAME MONY\" = 4321"),
              std::string::npos)
        << misspelled.out;
    EXPECT_NE(misspelled.out.find("gives no \"START GAME MONEY\""), std::string::npos) << misspelled.out;
    EXPECT_FALSE(fs::exists(dir / "misspelled/simulation.csv")) << "nothing is simulated on broken sheets";

    const Run unreachable = Vantrix("--simulate 1 --games 1 --balance-url http://127.0.0.1:9/x --out " +
                                    (dir / "unreachable").string());
    EXPECT_NE(unreachable.code, 0);
    EXPECT_NE(unreachable.out.find("LEVEL_BALANCE_URL not downloaded from http://127.0.0.1:9/x/pub?gid=0"),
              std::string::npos)
        << unreachable.out;
}

// Shards played apart and joined give the very files of one run: the table, the SVG and the PNG.
// Shards that do not make one whole run are refused, naming what is missing.
TEST_F(SimulatorTest, JoinedShardsEqualOneRun) {
    const std::string args = "--simulate 6 --games 5 --seed 9 --jobs 2";
    const Run whole = Vantrix(args + " --out " + (dir / "whole").string());
    ASSERT_EQ(whole.code, 0) << whole.out;
    std::string shards;
    for (int k = 1; k <= 3; ++k) {
        const fs::path out = dir / ("shard-" + std::to_string(k));
        const Run shard = Vantrix(args + " --shard " + std::to_string(k) + "/3 --out " + out.string());
        ASSERT_EQ(shard.code, 0) << shard.out;
        shards += " " + out.string();
    }
    const Run merged = Vantrix("--merge-simulation " + (dir / "merged").string() + shards);
    ASSERT_EQ(merged.code, 0) << merged.out;
    for (const char* file : {"simulation.csv", "simulation.svg", "simulation.png"}) {
        const std::string one = Read(dir / "whole" / file);
        EXPECT_FALSE(one.empty()) << file;
        EXPECT_TRUE(one == Read(dir / "merged" / file)) << file << " differs";
    }
    EXPECT_EQ(Read(dir / "whole/simulation.png").substr(1, 3), "PNG");

    const Run partial = Vantrix("--merge-simulation " + (dir / "partial").string() + " " +
                                (dir / "shard-1").string() + " " + (dir / "shard-3").string());
    EXPECT_EQ(partial.code, 1);
    EXPECT_NE(partial.out.find("game 2 is in none of the shards"), std::string::npos) << partial.out;
    const Run twice = Vantrix("--merge-simulation " + (dir / "twice").string() + " " +
                              (dir / "shard-1").string() + " " + (dir / "shard-1").string());
    EXPECT_EQ(twice.code, 1);
    EXPECT_NE(twice.out.find("game 1 is in both"), std::string::npos) << twice.out;
}

// The picture answers the designer's questions level by level: the power ratio, the attempts,
// the win rate with its count, income against price, and where the chapters change.
TEST_F(SimulatorTest, ThePictureShowsTheLevelsPanelsAndChapters) {
    // Enough fights for a game to reach chapter 2 with the bundled sheets, whose first chapter costs
    // a few replays: the chapter line is drawn only where a game got that far.
    const Run run = Vantrix("--simulate 24 --games 2 --seed 4 --out " + (dir / "pic").string());
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string svg = Read(dir / "pic/simulation.svg");
    for (const char* text : {"Army power / enemy power at the first attempt", "Fights needed per level",
                             "Fights won per level, with the number of fights played there",
                             "Gold a fight brings in against the next unit", ">chapter 1<", ">chapter 2<",
                             "2 games x 24 fights, seed 4"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    // Each of the first levels was played once by each game: its count says 2.
    EXPECT_NE(svg.find(R"(font-size="10" fill="#212121" text-anchor="middle">2</text>)"), std::string::npos);
}

}  // namespace
}  // namespace vx
