/*
 * Starts the built program as a child process and checks what can be seen from outside: its answer
 * lines, its exit status, its log and the files it leaves in the data folder. Most tests go
 * through Run, which writes a script, runs it headless with a fixed seed and gives back one string
 * per answer. The tests that need standard error, a real window or a closed answer pipe start the
 * program themselves. Each test has its own folder, but runs within one test share the data
 * folder, so a later start continues the saved game unless the test deletes that folder first.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/BundledBalance.h"
#include "fixtures/LoopbackServer.h"
#include "fixtures/TestDataDir.h"
#include "game/core/SaveFile.h"

namespace vx {
namespace {

/// Runs the real program with a script and returns its answer lines.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTestDataDir("vantrix-e2e");
        std::filesystem::create_directories(dir / "data");
    }
    // GoogleTest calls this after a failed ASSERT too, so a test that stops halfway still leaves
    // no folder behind.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Answers come back in script order, so the index of a line is the index of its command. The
    // command's standard error is thrown away; a test that needs it has to build its own command.
    // The data folder is kept as it is, which lets a second call load what the first one saved.
    std::vector<std::string> Run(const std::string& script, const std::string& extraArgs,
                                 int* exitCode = nullptr) {
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the script is complete on disk before the program opens it.
        std::ofstream(dir / "script.txt") << script;
        // The desktop's settings folder is the test's own, never the developer's.
        std::string cmd = "XDG_CONFIG_HOME=" + (dir / "config").string() + " " + std::string(VANTRIX_BINARY) +
                          " --headless --seed 7 --data-dir " + (dir / "data").string() + " --script " +
                          (dir / "script.txt").string() + " " + extraArgs + " 2>/dev/null";
        // The deleter closes the pipe and reaps the child if an exception leaves the function
        // early; the normal path takes the pipe back below to get the status.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
        std::vector<std::string> lines;
        // fgets hands over at most 65535 characters at a time, and a state line may be longer. A
        // line of 100000 characters comes as 65535 and then 34466 with its newline, and pending
        // joins the two. Text after the last newline is not returned, so an answer counts only
        // when its line is finished.
        std::array<char, 1 << 16> buf{};
        std::string pending;
        while (fgets(buf.data(), buf.size(), pipe.get())) {
            pending += buf.data();
            if (!pending.empty() && pending.back() == '\n') {
                pending.pop_back();
                lines.push_back(pending);
                pending.clear();
            }
        }
        // release() comes first so that the deleter does not close the same pipe a second time.
        // pclose waits for the child and returns a wait status, from which WEXITSTATUS takes the
        // program's own exit code.
        int status = pclose(pipe.release());
        if (exitCode) *exitCode = WEXITSTATUS(status);
        return lines;
    }

    std::filesystem::path dir;
};

TEST_F(ProgramTest, NewGameOfflineThroughTheProtocol) {
    int code = -1;
    // The comment line of the script gets no answer, so four script lines give three answers: ok,
    // the state and the ok of quit.
    auto lines = Run("# a first start with no server\nwait-for scene Game 30\nstate\nquit\n", "", &code);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ok");
    auto s = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(s["money"], BundledBalanceInt("START GAME MONEY"));
    // Loaded and connection are separate facts: with no server the balance still counts as loaded,
    // from the bundled sheets.
    EXPECT_EQ(s["balance"]["loaded"], true);
    EXPECT_EQ(s["balance"]["connection"], false);
    EXPECT_EQ(s["saveData"]["allEntity"][0]["entityType"], "Fighter");
    EXPECT_EQ(s["saveData"]["allEntity"][0]["indexInMergeGrid"], 0);
    EXPECT_EQ(s["saveData"]["allEntity"][1]["entityType"], "Archer");
    EXPECT_EQ(s["saveData"]["allEntity"][1]["indexInMergeGrid"], 1);
    EXPECT_EQ(s["saveData"]["currentPlayerLevel"], 1);
    EXPECT_EQ(s["saveData"]["currentPlayerExperience"], 100);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "vantrix.log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite"));
}

TEST_F(ProgramTest, AControllerThatStopsReadingStillGetsItsCommandsRunAndSaved) {
    // The controller's end of the answer pipe is closed before the game writes its first
    // answer, as a script that sends its last commands and "quit" and closes both ends does.
    // The game must run them all and leave the change on disk instead of dying at that write.
    std::ofstream(dir / "commands.txt") << "pref-set first_tutorial int 1\nwait-for scene Game 30\n"
                                           "text DebugMoneyInput 321\npress DebugMoneyButton\nquit\n";
    std::ofstream(dir / "debug.json") << R"({"debugMode": true})";
    int answers[2];
    ASSERT_EQ(pipe(answers), 0);
    // Closed before the spawn, so that neither this process nor the child holds a read end. With
    // one still open, the game's writes would simply fill the pipe and the case under test would
    // not arise.
    close(answers[0]);
    const std::string binary = VANTRIX_BINARY;
    const std::string data = (dir / "data").string(), config = (dir / "debug.json").string();
    const std::string commands = (dir / "commands.txt").string();
    // posix_spawn takes plain pointers up to a null one. They point into the named strings above,
    // which must therefore live until the spawn has returned.
    std::vector<const char*> argv{binary.c_str(), "--headless", "--seed",       "7",         "--data-dir",
                                  data.c_str(),   "--config",   config.c_str(), "--control", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is the command file itself, so the game finds all commands waiting and then
    // the end of input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, commands.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, answers[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closed before the check of rc, because a failed ASSERT leaves the test at once and would
    // leak the descriptor.
    close(answers[1]);
    ASSERT_EQ(rc, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A write to a pipe without a reader raises SIGPIPE, which ends a process that does not handle
    // or ignore it. Such a death shows up here as a signal and not as an exit code.
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The first run's answers could not be read, so the proof is a second start on the same data
    // folder: it must load the 321 gold.
    auto lines = Run("wait-for scene Game 30\nstate\nquit\n", "");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["money"], 321);
}

TEST_F(ProgramTest, DownloadedBalanceAndPreferencesThroughTheProtocol) {
    LoopbackServer server;
    // All nine sheets are served, eight of them empty, so every download succeeds and connection
    // is true. Sheet 6 is the one the start gold is read from.
    for (int i = 0; i < 9; ++i) server.SetSheet(std::to_string(i), i == 6 ? "START GAME MONEY,750.5\n" : "");
    auto lines =
        Run("wait-for scene Game 30\nstate\npref-set first_tutorial int 1\npref-get first_tutorial\n"
            "pref-set greeting text hello there\npref-get greeting\npref-delete greeting\npref-get greeting\n"
            "wait-for money 9999 0.1\nbogus\n",
            "--balance-url " + server.BaseUrl());
    // The script has ten commands and no quit: it simply ends. The failed wait-for does not stop
    // it, since the unknown command after it is still answered.
    ASSERT_EQ(lines.size(), 10u);
    auto s = nlohmann::json::parse(lines[1]);
    // A half goes to the even neighbour: 750.5 gives 750 here, and 751.5 gives 752 in the settings
    // file test. Cutting off the fraction or always rounding halves up would fail one of the two.
    EXPECT_EQ(s["money"], 750);
    EXPECT_EQ(s["balance"]["connection"], true);
    EXPECT_EQ(lines[2], "ok");
    EXPECT_EQ(lines[3], "1");
    // A text preference takes the rest of the line, spaces included, and is answered as a JSON
    // string; a deleted one is answered as null.
    EXPECT_EQ(lines[5], "\"hello there\"");
    EXPECT_EQ(lines[7], "null");
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message is left free.
    EXPECT_EQ(lines[8].rfind("error: money is 750", 0), 0u) << lines[8];
    EXPECT_EQ(lines[9].rfind("error: unknown command", 0), 0u);
}

TEST_F(ProgramTest, SwapFightAndResultThroughTheProtocol) {
    // The start gold buys a third unit, so the first fight kills.
    const std::string script =
        "pref-set first_tutorial int 1\nwait-for scene Game 30\ndrag 0 1\npress BuyFighterButton\nstate\n"
        "press FightButton\nwait-for gameState Result 180\nstate\n";
    auto lines = Run(script, "");
    ASSERT_EQ(lines.size(), 8u);
    // Answers 4 and 7 are the two state lines and are parsed below.
    for (int i : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(lines[i], "ok") << i;
    auto before = nlohmann::json::parse(lines[4]);
    // A new game has the Fighter in cell 0 and the Archer in cell 1. The drag swaps them, and the
    // bought Fighter takes the free cell 2.
    EXPECT_EQ(before["board"], (nlohmann::json::parse(R"([{"cell":0,"type":"Archer","level":1},
                                                          {"cell":1,"type":"Fighter","level":1},
                                                          {"cell":2,"type":"Fighter","level":1}])")));
    const int left = before["money"];
    EXPECT_EQ(left, BundledBalanceInt("START GAME MONEY") - BundledBalanceInt("BASE PRICE"));
    auto after = nlohmann::json::parse(lines[7]);
    EXPECT_EQ(after["gameState"], "Result");
    int earned = after["collectMoney"];
    // A level-1 kill pays at least the bundled sheet's least level-1 gold in the first chapter.
    const int leastKill =
        RoundToInt(BundledBalance("GoldLVL1Min") * BundledBalance("Chapter 1 money coefficient"));
    // If the least gold of a kill rounds to 0, the floor of 1 still demands that something was
    // earned.
    EXPECT_GE(earned, std::max(1, leastKill)) << "the first fight kills";
    EXPECT_EQ(after["money"], left + earned);
    EXPECT_GT(after["player"]["experience"].get<int>(), 100);
    EXPECT_EQ(after["player"]["flyingOrbs"], 0) << "the result waits for every orb";
    // The file must agree with the last state line: the gold after the fight, all three units and
    // the swapped order.
    SaveData saved;
    ASSERT_EQ(SaveFile::Read(dir / "data" / "SaveData.dat", saved), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(saved.moneyCount, left + earned);
    EXPECT_EQ(saved.allEntity.size(), 3u);
    EXPECT_EQ(saved.allEntity[0].entityType, EntityType::Archer);

    // The same seed and script give the same state line.
    std::filesystem::remove_all(dir / "data");
    // Without the deletion this run would go on from the saved gold and units, and could not
    // repeat the first one.
    auto again = Run(script, "");
    ASSERT_EQ(again.size(), 8u);
    EXPECT_EQ(again[7], lines[7]);
}

TEST_F(ProgramTest, SettingsFileNamesTheServerAndSheetsAndABrokenOneIsRefused) {
    LoopbackServer server;
    // The server knows only the id b6. It stands at index 6 of the list below, the place of the
    // start gold sheet, so this also shows that ids are matched to sheets by position.
    server.SetSheet("b6", "START GAME MONEY,751.5\n");
    std::ofstream(dir / "settings.json")
        << R"({"balanceBaseUrl": ")" << server.BaseUrl()
        << R"(", "balanceSheetIds": ["a0","a1","a2","a3","a4","a5","b6","a7","a8"]})";
    auto lines = Run("wait-for scene Game 30\nstate\n", "--config " + (dir / "settings.json").string());
    ASSERT_EQ(lines.size(), 2u);
    auto s = nlohmann::json::parse(lines[1]);
    // The one sheet that arrived is used although the others failed; connection is true only when
    // the whole set came.
    EXPECT_EQ(s["money"], 752);
    EXPECT_EQ(s["balance"]["connection"], false) << "the other ids are unknown to the server";
    // An unknown sheet does not end the download: all nine are asked for, unlike with a silent
    // server, where the time runs out on the first.
    EXPECT_EQ(server.RequestCount("/pub"), 9);

    std::ofstream(dir / "broken.json") << "{ not json";
    // Starts at 0 so that the expected 2 can only come from the program.
    int code = 0;
    lines = Run("state\n", "--config " + (dir / "broken.json").string(), &code);
    // A broken file named with --config stops the program before it answers any command.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(code, 2);
}

TEST_F(ProgramTest, AFailedScreenshotIsAnErrorAndAnyErrorEndsTheScriptWithStatusOne) {
    const std::string shot = (dir / "shot.png").string();
    int code = -1;
    auto lines = Run("wait-for scene Game 30\nscreenshot " + shot + "\nquit\n", "", &code);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "ok");
    // Guards against an ok given for an empty or cut-off picture.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    EXPECT_EQ(code, 0);

    // A full disk: the picture cannot be written, and the script says so.
    lines = Run("wait-for scene Game 30\nscreenshot /dev/full\nstate\n", "", &code);
    // Opening /dev/full works and writing to it fails, so the error is seen only if the write
    // itself is checked. The state command after it is still answered: an error changes the final
    // status but does not end the script.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("error: ", 0), 0u) << lines[1];
    EXPECT_EQ(code, 1) << "one error answer is enough, whatever its text";
}

TEST_F(ProgramTest, WithoutConfigTheDesktopSettingsFileIsReadAndABrokenOneIgnored) {
    LoopbackServer server;
    // The settings file below lists no sheet ids, so the default ids apply, and 6 is the start
    // gold sheet among them.
    server.SetSheet("6", "START GAME MONEY,777\n");
    // Run points XDG_CONFIG_HOME at this config folder, which is why the program finds the file
    // without --config.
    std::filesystem::create_directories(dir / "config" / "vantrix");
    std::ofstream(dir / "config" / "vantrix" / "settings.json")
        << R"({"balanceBaseUrl": ")" << server.BaseUrl() << R"("})";
    auto lines = Run("wait-for scene Game 30\nstate\n", "");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["money"], 777);

    // The first start ran with 777 gold; with its data gone, the amount below can only come from
    // the defaults.
    std::filesystem::remove_all(dir / "data");
    std::ofstream(dir / "config" / "vantrix" / "settings.json") << "{ not json";
    int code = -1;
    // The same broken text that ends the program with status 2 under --config is only logged here,
    // since nobody asked for this file by name.
    lines = Run("wait-for scene Game 30\nstate\n", "", &code);
    ASSERT_EQ(lines.size(), 2u) << "the game starts on its defaults";
    EXPECT_EQ(code, 0);
    auto s = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(s["money"], BundledBalanceInt("START GAME MONEY"));
    std::ifstream logFile(dir / "data" / "vantrix.log");
    std::stringstream log;
    log << logFile.rdbuf();
    EXPECT_NE(log.str().find("settings.json"), std::string::npos) << "the broken file is reported in the log";
}

TEST_F(ProgramTest, ASilentServerHoldsTheLoadingScreenOnlyAsLongAsTheDownloadBound) {
    LoopbackServer server;
    server.SetSilent();
    // The two bounds are far apart on purpose. If only the request timeout held, one silent sheet
    // would take 60 seconds and nine would take 540; the download bound must end the whole attempt
    // after 1.5 seconds.
    std::ofstream(dir / "settings.json")
        << R"({"balanceBaseUrl": ")" << server.BaseUrl()
        << R"(", "balanceDownloadTimeoutMs": 1500, "httpTotalTimeoutMs": 60000})";
    const auto start = std::chrono::steady_clock::now();
    auto lines = Run("wait-for scene Game 20\nstate\n", "--config " + (dir / "settings.json").string());
    // The time covers the whole run, with process start and loading, so the limit of 12 seconds
    // leaves ample room above the 1.5.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ok");
    auto s = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(s["balance"]["loaded"], true);
    EXPECT_EQ(s["balance"]["connection"], false);
    EXPECT_EQ(s["money"], BundledBalanceInt("START GAME MONEY"));
    EXPECT_EQ(server.RequestCount("/pub"), 1) << "the first sheet used up the whole allowance";
    EXPECT_LT(seconds, 12.0) << "well under one request timeout, let alone nine";
    // The message may stand anywhere among the log lines of the state, so each one is searched.
    bool told = false;
    for (const auto& line : s["log"])
        told = told || line.get<std::string>().find("Balance download stopped") != std::string::npos;
    EXPECT_TRUE(told) << s["log"].dump();
}

/// The game takes a designer's sheet folder as it takes a download: a misspelled key is a warning
/// naming it, and the key it should have been keeps its bundled value.
TEST_F(ProgramTest, SheetsFromAFolderWarnAboutAMisspelledKeyAndKeepTheBundledValue) {
    const std::filesystem::path sheets = dir / "sheets";
    // The test changes a copy, so the source tree's own sheets stay as they are.
    std::filesystem::copy(VANTRIX_SOURCE_DATA_DIR "/balance", sheets);
    // Replaces the whole sheet. The other two keys are spelled correctly, so the start gold is the
    // one left without a value.
    std::ofstream(sheets / "buy_entity.csv", std::ios::trunc)
        << "BASE PRICE,50\nPRICE COEFFICIENT,1.08\nSTART GAME MONY,4321\n";
    int code = -1;
    auto lines = Run("wait-for scene Game 30\nstate\nquit\n", "--sheets " + sheets.string(), &code);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(code, 0);
    const auto s = nlohmann::json::parse(lines[1]);
    const int start = BundledBalanceInt("START GAME MONEY");
    EXPECT_EQ(s["money"], start);
    const std::string log = s["log"].dump();
    // dump() escapes the quotes inside the log lines, so the expected text has a backslash before
    // each quote.
    EXPECT_NE(log.find("unknown key \\\"START GAME MONY\\\" = 4321"), std::string::npos) << log;
    EXPECT_NE(log.find("gives no \\\"START GAME MONEY\\\"; the bundled value " + std::to_string(start) +
                       " is kept"),
              std::string::npos)
        << log;
}

/// Without its bundled sheets the game would start with no gold: it refuses, in one line.
TEST_F(ProgramTest, WithoutTheBundledDataTheGameRefusesToStart) {
    const std::string cmd = "VANTRIX_DATA=" + (dir / "no-such-folder").string() + " " + VANTRIX_BINARY +
                            " --headless --data-dir " + (dir / "data").string() + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
    EXPECT_EQ(WEXITSTATUS(pclose(pipe.release())), 2);
    // Standard error is joined to standard output, so the exact comparison also shows that nothing
    // else was printed.
    EXPECT_EQ(out, "vantrix: cannot start: the bundled data folder " + (dir / "no-such-folder").string() +
                       " is missing (no balance sheets there) (reinstall the game, or set VANTRIX_DATA)\n");
}

/// Without a display SDL would quietly open an invisible window and the game would run on unseen;
/// the program must say so and stop. Asking for the dummy driver by name still gives a window.
TEST_F(ProgramTest, WithoutADisplayTheWindowBuildSaysSoAndStops) {
    std::ofstream(dir / "script.txt") << "wait-for scene Game 30\nquit\n";
    // The display variables are removed so that the result does not depend on the desktop the test
    // runs on. The text ends in a space because either the program or one more assignment for env
    // follows it.
    const std::string base =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" +
        (dir / "config").string() + " ";
    const std::string program = std::string(VANTRIX_BINARY) + " --seed 7 --data-dir " +
                                (dir / "data").string() + " --script " + (dir / "script.txt").string() +
                                " 2>&1";
    // Unlike the fixture's Run, this keeps standard error and returns the output as one text, and
    // the command it gets has no --headless.
    auto run = [](const std::string& cmd, int& code) {
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
        std::string out;
        std::array<char, 4096> buf{};
        while (fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
        code = WEXITSTATUS(pclose(pipe.release()));
        return out;
    };
    int code = 0;
    const std::string refused = run(base + program, code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(refused.find("cannot open a window (no display?); run with --headless"), std::string::npos)
        << refused;
    // env applies its removals before its assignments, so the driver named here does reach the
    // program.
    const std::string asked = run(base + "SDL_VIDEODRIVER=dummy " + program, code);
    EXPECT_EQ(code, 0) << asked;
}

TEST_F(ProgramTest, CommandLineBasics) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen((std::string(VANTRIX_BINARY) + " --version").c_str(), "r"), pclose);
    std::array<char, 256> buf{};
    // The exit status is not looked at here, so the pipe is left to its deleter, which also covers
    // a failed ASSERT.
    ASSERT_NE(fgets(buf.data(), buf.size(), pipe.get()), nullptr);
    EXPECT_EQ(std::string(buf.data()).rfind("vantrix ", 0), 0u);
}

// A headless game draws no text, reads no picture and plays no sound: the libraries for those
// (and their codecs) are not loaded, neither at start nor while it plays a fight.
TEST_F(ProgramTest, HeadlessGameLoadsNoPictureSoundOrFontLibrary) {
    std::ofstream(dir / "script.txt")
        << "wait-for scene Game 30\npref-set first_tutorial int 1\npress FightButton\nframes 600\nquit\n";
    // The loader names every library it loads, those opened on first use too.
    const std::string cmd = "XDG_CONFIG_HOME=" + (dir / "config").string() + " LD_DEBUG=files " +
                            std::string(VANTRIX_BINARY) + " --headless --seed 7 --data-dir " +
                            (dir / "data").string() + " --script " + (dir / "script.txt").string() +
                            " 2>&1 >/dev/null";
    // The loader's report goes to standard error. The order of the redirections matters: standard
    // error is first sent to the pipe, then standard output is dropped. The other way round, both
    // would end in /dev/null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string loaded;
    std::array<char, 1 << 16> buf{};
    while (fgets(buf.data(), buf.size(), pipe.get())) {
        const std::string line = buf.data();
        if (line.find("file=") != std::string::npos) loaded += line;
    }
    pclose(pipe.release());
    // SDL itself must appear in the report. Without this check an empty report would pass all the
    // searches below, which only look for absent names.
    ASSERT_NE(loaded.find("libSDL2-2.0"), std::string::npos) << "the loader's report was not read";
    // The shipped settings name no server: the transfer library and its TLS stay out too.
    for (const char* library : {"libSDL2_image", "libSDL2_mixer", "libSDL2_ttf", "libpng", "libfreetype",
                                "libcurl", "libssl", "libgnutls"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded";
}

}  // namespace
}  // namespace vx
