// One copy of the game per data folder: a second copy started on a folder in use stops at once
// with a plain message and a non-zero status, and writes nothing there; a copy killed with
// SIGKILL leaves nothing that blocks the next start.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/FolderLock.h"
#include "fixtures/TestDataDir.h"
#include "game/core/SaveFile.h"

extern char** environ;

namespace vx {
namespace {

using ::testing::HasSubstr;

/// The real program under --control: commands go in through a pipe, answers come back line by
/// line.
class ControlledGame {
public:
    explicit ControlledGame(const std::filesystem::path& data) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        const std::string binary = VANTRIX_BINARY;
        const std::string folder = data.string();
        std::vector<char*> argv = {const_cast<char*>(binary.c_str()), const_cast<char*>("--headless"),
                                   const_cast<char*>("--seed"),       const_cast<char*>("7"),
                                   const_cast<char*>("--data-dir"),   const_cast<char*>(folder.c_str()),
                                   const_cast<char*>("--control"),    nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        commands = ::fdopen(in[1], "w");
        answers = ::fdopen(out[0], "r");
    }
    ~ControlledGame() {
        if (commands) std::fclose(commands);
        if (answers) std::fclose(answers);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    /// Sends one command and gives its answer line (empty when the program has gone).
    std::string Command(const std::string& line) {
        std::fprintf(commands, "%s\n", line.c_str());
        std::fflush(commands);
        std::string answer;
        for (int c; (c = std::fgetc(answers)) != EOF && c != '\n';) answer.push_back(static_cast<char>(c));
        return answer;
    }
    /// Ends the program as a player would; its exit status.
    int Quit() {
        Command("quit");
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WEXITSTATUS(status);
    }
    void Kill() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t pid = -1;

private:
    FILE* commands = nullptr;
    FILE* answers = nullptr;
};

/// Runs the program on a script; its exit status, with what it wrote to standard error.
int RunScript(const std::filesystem::path& dir, const std::string& script, std::string& errors) {
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = std::string(VANTRIX_BINARY) + " --headless --seed 7 --data-dir " +
                            (dir / "data").string() + " --script " + (dir / "script.txt").string() + " > " +
                            (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    std::stringstream text;
    text << std::ifstream(dir / "err.txt").rdbuf();
    errors = text.str();
    return WEXITSTATUS(status);
}

int Money(const std::string& stateLine) {
    return nlohmann::json::parse(stateLine)["money"].get<int>();
}

TEST(OneCopyPerFolderTest, ASecondCopyStopsAndTheFirstKeepsItsProgressUntilItIsKilled) {
    const std::filesystem::path dir = MakeTestDataDir("vantrix-onecopy");
    const std::filesystem::path save = dir / "data" / "SaveData.dat";
    std::filesystem::create_directories(dir / "data");

    int moneyOfFirst = 0;
    {
        ControlledGame first(dir / "data");
        ASSERT_GT(first.pid, 0);
        ASSERT_EQ(first.Command("pref-set first_tutorial int 1"), "ok");
        ASSERT_EQ(first.Command("wait-for scene Game 30"), "ok");
        // A fight's kills pay gold and are saved; a third unit makes sure the fight kills.
        ASSERT_EQ(first.Command("press BuyFighterButton"), "ok");
        const int before = Money(first.Command("state"));
        ASSERT_EQ(first.Command("press FightButton"), "ok");
        ASSERT_EQ(first.Command("wait-for gameState Result 180"), "ok");
        moneyOfFirst = Money(first.Command("state"));
        ASSERT_GT(moneyOfFirst, before);

        // The second copy would start a new game of the start gold and save it on its first drag.
        std::string errors;
        const auto began = std::chrono::steady_clock::now();
        EXPECT_NE(RunScript(dir, "wait-for scene Game 30\ndrag 0 1\nstate\nquit\n", errors), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5)) << "it must not wait";
        EXPECT_THAT(errors, HasSubstr("already running on the data folder " + (dir / "data").string()));

        // The first copy plays on, and what it saves is what the next start loads.
        EXPECT_EQ(Money(first.Command("state")), moneyOfFirst);
        EXPECT_EQ(first.Quit(), 0);
    }
    SaveData saved;
    ASSERT_EQ(SaveFile::Read(save, saved), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(saved.moneyCount, moneyOfFirst);

    // A copy killed outright leaves its lock file behind, locked by nobody.
    {
        ControlledGame killed(dir / "data");
        ASSERT_GT(killed.pid, 0);
        ASSERT_EQ(killed.Command("wait-for scene Game 30"), "ok");
        killed.Kill();
    }
    ASSERT_TRUE(std::filesystem::exists(dir / "data" / FolderLock::FILE_NAME));
    std::string errors;
    EXPECT_EQ(RunScript(dir, "wait-for scene Game 30\nquit\n", errors), 0) << errors;
    std::stringstream out;
    out << std::ifstream(dir / "out.txt").rdbuf();
    EXPECT_EQ(out.str(), "ok\nok\n");
    RemoveTestDataDir(dir);
}

TEST(OneCopyPerFolderTest, TheWindowBuildShowsTheMessageInABox) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xwininfo is not installed";
    const std::filesystem::path dir = MakeTestDataDir("vantrix-onecopy-box");
    std::filesystem::create_directories(dir / "data");
    // This test holds the folder, as a running copy would.
    FolderLock held;
    std::string problem;
    ASSERT_EQ(held.Lock(dir / "data", problem), FolderLock::Outcome::Held) << problem;

    // The box waits for its OK: look for it on the virtual screen, then end the program.
    const std::string cmd =
        "xvfb-run -a -s '-screen 0 800x1000x24' sh -c '" + std::string(VANTRIX_BINARY) + " --data-dir " +
        (dir / "data").string() +
        " 2>/dev/null & pid=$!; for i in $(seq 100); do"
        " if xwininfo -root -tree | grep -q \"already running\"; then echo found; break; fi; sleep 0.1; done;"
        " kill $pid; wait $pid' > " +
        (dir / "out.txt").string() + " 2>&1";
    std::system(cmd.c_str());
    std::stringstream out;
    out << std::ifstream(dir / "out.txt").rdbuf();
    EXPECT_THAT(out.str(), HasSubstr("found"));
    RemoveTestDataDir(dir);
}

}  // namespace
}  // namespace vx
