#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/BundledBalance.h"
#include "fixtures/KeyPlayScript.h"
#include "fixtures/TestDataDir.h"
#include "fixtures/WindowRun.h"

namespace vx {
namespace {

std::string Keyboard(const std::string& name) {
    return "key " + name;
}

// The controller's button for each key of the script.
std::string Controller(const std::string& name) {
    if (name == "tab") return "pad rb";
    if (name == "backtab") return "pad lb";
    if (name == "enter") return "pad a";
    if (name == "backspace") return "pad b";
    return "pad " + name;  // the d-pad's arrows
}

int PlayInWindow(const std::string& name, std::string (*key)(const std::string&), bool controller) {
    std::filesystem::path dir = MakeTestDataDir(name);
    {
        std::ofstream script(dir / "script.txt");
        if (controller) script << "pad attach\n";
        bool replugged = false;
        for (const std::string& line : KeyPlayScript(key)) {
            script << line << "\n";
            // Unplugged and plugged in again after the tutorial's purchase: play goes on.
            if (controller && !replugged && line == "wait-for tutorial 1 5") {
                script << "pad detach\npad attach\n";
                replugged = true;
            }
        }
        script << "quit\n";
    }
    // Gold for the script's purchase after the first fight, whatever the bundled start gold.
    WriteSheetsWithStartGold(dir / "sheets", 600);
    const int status = RunWindowScript(dir, "--sheets " + (dir / "sheets").string());
    if (status != 0) {
        std::ifstream out(dir / "out.txt");
        ADD_FAILURE() << out.rdbuf();
    }
    std::filesystem::remove_all(dir);
    return status;
}

// The window build played with the keyboard alone: the protocol's keys are queued as SDL
// keyboard events and come through the window's own event handling, as typed keys do.
TEST(KeyboardWindowTest, ANewGameIsPlayedWithTheKeyboardAlone) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    EXPECT_EQ(PlayInWindow("vantrix-keyboard", &Keyboard, false), 0);
}

// The same game with a game controller: a virtual one that SDL reports exactly as a plugged-in
// device, unplugged and plugged in again during play.
TEST(KeyboardWindowTest, ANewGameIsPlayedWithAGameControllerAlone) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    EXPECT_EQ(PlayInWindow("vantrix-gamepad", &Controller, true), 0);
}

}  // namespace
}  // namespace vx
