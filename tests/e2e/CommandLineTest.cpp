// The program's manners on a terminal: usage errors, --help, where the log goes and a quiet start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/TestDataDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTestDataDir("vantrix-cli");
        home = dir / "home";
        fs::create_directories(home);
        std::ofstream(dir / "script.txt") << "wait-for scene Game 30\nwait 2\nquit\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Result {
        int code = -1;
        std::string out, err;
    };

    // Runs the program with a home of its own (no XDG variables: the defaults under HOME).
    Result Run(const std::string& args) {
        const std::string cmd =
            "cd " + dir.string() +
            " && env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME -u VANTRIX_DATA HOME=" +
            home.string() + " " + VANTRIX_BINARY + " " + args + " >out.txt 2>err.txt";
        Result r;
        r.code = WEXITSTATUS(std::system(cmd.c_str()));
        r.out = Read(dir / "out.txt");
        r.err = Read(dir / "err.txt");
        return r;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir, home;
};

TEST_F(CommandLineTest, UsageErrorsExitTwoWithOneLineSayingWhatWasWrong) {
    struct Case {
        std::string args, mentions;
    };
    const std::vector<Case> cases = {
        {"--bogus", "--bogus"},
        {"--seed seven", "--seed"},
        {"--simulate 0", "--simulate"},
        // Options of the simulator mean nothing to the game: refused rather than ignored.
        {"--headless --out results", "--out"},
        {"--headless --jobs 2", "--jobs"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
        ASSERT_FALSE(r.err.empty()) << c.args;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.args << ": one line, not " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_FALSE(fs::exists(home / ".local")) << "a refused command line touches no folder";
}

TEST_F(CommandLineTest, HelpNamesTheDefaultPlacesAndTheEnvironment) {
    const Result r = Run("--help");
    EXPECT_EQ(r.code, 0);
    for (const std::string& wanted :
         {(home / ".local" / "share" / "vantrix").string(),
          (home / ".local" / "state" / "vantrix" / "vantrix.log").string(),
          (home / ".config" / "vantrix" / "settings.json").string(), std::string("XDG_STATE_HOME"),
          std::string("VANTRIX_DATA"), std::string("SDL_AUDIODRIVER"), std::string("--simulate")}) {
        EXPECT_NE(r.out.find(wanted), std::string::npos) << wanted << " missing from\n" << r.out;
    }
}

// A normal start says nothing on the terminal: the bundled sheets' notes and the desktop's
// missing push service are the log's business. Without --data-dir the log is kept in the
// desktop's state folder while the save and the preferences stay in the data folder; with
// --data-dir all three stay together.
TEST_F(CommandLineTest, ANormalStartIsQuietAndLogsToTheStateFolder) {
    Result r = Run("--headless --seed 3 --script script.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const fs::path stateLog = home / ".local" / "state" / "vantrix" / "vantrix.log";
    ASSERT_TRUE(fs::exists(stateLog));
    const std::string log = Read(stateLog);
    EXPECT_NE(log.find("push messaging"), std::string::npos) << log;
    EXPECT_NE(log.find("Balance sheet"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(home / ".local" / "share" / "vantrix" / "prefs.sqlite"));
    EXPECT_FALSE(fs::exists(home / ".local" / "share" / "vantrix" / "vantrix.log"));

    const fs::path own = dir / "own";
    r = Run("--headless --seed 3 --data-dir " + own.string() + " --script script.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(own / "vantrix.log"));
    EXPECT_TRUE(fs::exists(own / "prefs.sqlite"));
    EXPECT_EQ(Read(stateLog), log) << "with --data-dir nothing is written to the state folder";
}

}  // namespace
}  // namespace vx
