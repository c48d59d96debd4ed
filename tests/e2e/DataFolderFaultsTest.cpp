// A data folder the game cannot use as it expects: special files where the save and the
// preferences belong, and a folder the game may read but not write. The real program starts at
// once, leaves every such file as it is, tells the player, and keeps what it could read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fixtures/TestDataDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// Most a start may take on a folder like these; a blocking open would wait for ever.
constexpr auto START_BOUND = std::chrono::seconds(20);

struct GameRun {
    std::vector<std::string> lines;
    int exitCode = -1;
    std::chrono::steady_clock::duration took{};
};

/// Runs the program on `script` over `data`, stopped after 60 s at most; `prefix` goes before
/// the program (another user, for instance).
GameRun RunGame(const fs::path& dir, const fs::path& data, const std::string& script,
                const std::string& prefix = "", const std::string& args = "") {
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = "XDG_CONFIG_HOME=" + (dir / "config").string() + " " + prefix +
                            " timeout -s KILL 60 " + std::string(VANTRIX_BINARY) +
                            " --headless --seed 7 --data-dir " + data.string() + " --script " +
                            (dir / "script.txt").string() + " " + args + " 2>/dev/null";
    GameRun run;
    const auto began = std::chrono::steady_clock::now();
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string line;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        run.lines.push_back(line);
        line.clear();
    }
    const int status = pclose(pipe.release());
    run.took = std::chrono::steady_clock::now() - began;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> Panels(const std::string& stateLine) {
    return nlohmann::json::parse(stateLine)["panels"].get<std::vector<std::string>>();
}

void MakeSocket(const fs::path& where) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(where.string().size(), sizeof address.sun_path);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", where.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(DataFolderFaultsTest, SpecialFilesForTheSaveAndThePreferencesAreLeftAloneAndThePlayerIsTold) {
    const fs::path dir = MakeTestDataDir("vantrix-special");
    struct Case {
        const char* what;
        const char* name;
        fs::file_type type;
        const char* notice;
    };
    const Case cases[] = {
        {"FIFO save", "SaveData.dat", fs::file_type::fifo, "SaveBlockedInfo"},
        {"socket save", "SaveData.dat", fs::file_type::socket, "SaveBlockedInfo"},
        {"FIFO preferences", "prefs.sqlite", fs::file_type::fifo, "SettingsNotKeptInfo"},
        {"socket preferences", "prefs.sqlite", fs::file_type::socket, "SettingsNotKeptInfo"},
        {"preferences folder", "prefs.sqlite", fs::file_type::directory, "SettingsNotKeptInfo"},
    };
    for (const Case& c : cases) {
        // A short folder name: a socket's path must fit in 108 bytes.
        const fs::path data = fs::temp_directory_path() / ("vxs-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        const fs::path file = data / c.name;
        if (c.type == fs::file_type::fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << c.what;
        }
        if (c.type == fs::file_type::socket) MakeSocket(file);
        if (c.type == fs::file_type::directory) fs::create_directory(file);

        const GameRun run = RunGame(dir, data,
                                    "wait-for scene Game 30\nstate\npref-set first_tutorial int 1\n"
                                    "pref-set sound int 0\ndrag 0 1\nquit\n");
        EXPECT_LT(run.took, START_BOUND) << c.what;
        ASSERT_EQ(run.lines.size(), 6u) << c.what;
        EXPECT_EQ(run.lines[0], "ok") << c.what;
        EXPECT_THAT(Panels(run.lines[1]), Contains(c.notice)) << c.what;
        const bool prefs = std::string(c.name) == "prefs.sqlite";
        // A write the store cannot keep is an error, never an "ok" on a copy in memory.
        EXPECT_THAT(run.lines[3], prefs ? StartsWith("error:") : StartsWith("ok")) << c.what;
        EXPECT_EQ(run.exitCode, prefs ? 1 : 0) << c.what;
        EXPECT_EQ(fs::symlink_status(file).type(), c.type) << c.what << ": left as it was";
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt")) << c.what;
        fs::remove_all(data);
    }
    fs::remove_all(dir);
}

TEST(DataFolderFaultsTest, AReadOnlyFolderKeepsTheSettingsItHoldsAndSaysChangesAreNotKept) {
    const fs::path dir = MakeTestDataDir("vantrix-readonly");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // A game played once: settings and progress in the folder.
    const GameRun first = RunGame(dir, data,
                                  "pref-set first_tutorial int 1\npref-set sound int 0\n"
                                  "pref-set FighterBuyCount int 3\nwait-for scene Game 30\ndrag 0 1\nquit\n");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_TRUE(fs::exists(data / "prefs.sqlite"));
    const auto prefsBefore = fs::last_write_time(data / "prefs.sqlite");

    // Root writes anywhere: the read-only start runs as an unprivileged user instead.
    std::string prefix;
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "setpriv is not installed";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups --";
        for (const fs::path& p : {dir, data}) fs::permissions(p, fs::perms(0755));
        for (const auto& entry : fs::directory_iterator(data)) fs::permissions(entry.path(), fs::perms(0644));
    }
    // Sheets whose price grows with every purchase (base 50, coefficient 1.08), so that the price
    // shows the buy count read from the folder.
    const fs::path sheets = dir / "sheets";
    fs::copy(VANTRIX_SOURCE_DATA_DIR "/balance", sheets);
    std::ofstream(sheets / "buy_entity.csv", std::ios::trunc)
        << "BASE PRICE,50\nPRICE COEFFICIENT,1.08\nSTART GAME MONEY,600\n";
    fs::permissions(sheets, fs::perms(0755));
    for (const auto& entry : fs::directory_iterator(sheets)) fs::permissions(entry.path(), fs::perms(0644));
    fs::permissions(data, fs::perms(0555));
    const GameRun run = RunGame(dir, data,
                                "wait-for scene Game 30\npref-get sound\npref-get FighterBuyCount\nstate\n"
                                "pref-set sound int 1\nquit\n",
                                prefix, "--sheets " + sheets.string());
    fs::permissions(data, fs::perms(0755));
    EXPECT_LT(run.took, START_BOUND);
    ASSERT_EQ(run.lines.size(), 6u);
    EXPECT_EQ(run.lines[0], "ok");
    EXPECT_EQ(run.lines[1], "0") << "the sound setting in the file";
    EXPECT_EQ(run.lines[2], "3") << "the buy count in the file";
    const auto state = nlohmann::json::parse(run.lines[3]);
    EXPECT_EQ(state["shop"][0]["price"], 68) << "priced from the buy count in the file";
    EXPECT_THAT(Panels(run.lines[3]), Contains("SettingsNotKeptInfo"));
    EXPECT_THAT(run.lines[4], StartsWith("error:"));
    EXPECT_EQ(fs::last_write_time(data / "prefs.sqlite"), prefsBefore);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vx
