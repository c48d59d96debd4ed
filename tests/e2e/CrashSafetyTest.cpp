// The save survives the game being killed at any moment: the real program plays (drags that
// save on every drop, fights that save on every kill and landing) and is killed with SIGKILL
// at a random moment, fifty times over one data folder. After every kill the save on disk is
// whole and loads, and it is never older than the one the run started from.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/TestDataDir.h"
#include "game/core/SaveFile.h"

extern char** environ;

namespace vx {
namespace {

constexpr int KILLS = 50;

std::string PlayScript() {
    std::string s = "pref-set first_tutorial int 1\nwait-for scene Game 30\n";
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < 6; ++k) s += "drag 0 1\ndrag 1 0\n";
        // A fight and the way back to the lobby, whatever the result screen offers.
        s += "press FightButton\nwait-for gameState Result 180\npress NoThanksButton\nframes 900\n"
             "press NextButton\npress ReplayButton\nwait-for gameState Lobby 60\n";
    }
    return s;
}

/// Starts the program on `script` with its output thrown away; the child's pid.
pid_t Start(const std::filesystem::path& dir, const std::filesystem::path& script, int seed) {
    const std::string binary = VANTRIX_BINARY;
    const std::string seedText = std::to_string(seed);
    const std::string data = (dir / "data").string();
    const std::string scriptText = script.string();
    std::vector<char*> argv = {const_cast<char*>(binary.c_str()),
                               const_cast<char*>("--headless"),
                               const_cast<char*>("--seed"),
                               const_cast<char*>(seedText.c_str()),
                               const_cast<char*>("--data-dir"),
                               const_cast<char*>(data.c_str()),
                               const_cast<char*>("--script"),
                               const_cast<char*>(scriptText.c_str()),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

TEST(CrashSafetyTest, KilledAtAnyMomentTheNewestSaveLoads) {
    const std::filesystem::path dir = MakeTestDataDir("vantrix-crash");
    const std::filesystem::path script = dir / "play.txt";
    std::ofstream(script) << PlayScript();
    const std::filesystem::path save = dir / "data" / "SaveData.dat";

    // A first run that is let finish its first fight, so that there is a save to keep.
    // A third unit makes sure the fight kills, and a kill saves.
    std::ofstream(dir / "first.txt") << "pref-set first_tutorial int 1\nwait-for scene Game 30\n"
                                        "press BuyFighterButton\npress FightButton\n"
                                        "wait-for gameState Result 180\nquit\n";
    pid_t first = Start(dir, dir / "first.txt", 1);
    ASSERT_GT(first, 0);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    SaveData last;
    ASSERT_EQ(SaveFile::Read(save, last), SaveFile::ReadStatus::Ok);

    // The play only drags and fights: it never buys or sells a unit.
    const size_t units = last.allEntity.size();
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMs(20, 900);
    for (int kill = 0; kill < KILLS; ++kill) {
        const pid_t pid = Start(dir, script, kill + 2);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        SaveData now;
        ASSERT_EQ(SaveFile::Read(save, now), SaveFile::ReadStatus::Ok) << "after kill " << kill;
        ASSERT_FALSE(std::filesystem::exists(dir / "data" / "SaveData.dat.corrupt")) << "after kill " << kill;
        // Gold is only ever won in this play: a save with less would be an older one.
        EXPECT_GE(now.moneyCount, last.moneyCount) << "after kill " << kill;
        EXPECT_EQ(now.allEntity.size(), units) << "after kill " << kill;
        last = now;
    }
    RemoveTestDataDir(dir);
}

}  // namespace
}  // namespace vx
