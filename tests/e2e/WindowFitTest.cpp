#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "fixtures/TestDataDir.h"

namespace vx {
namespace {

// On a 1366 x 768 display the 540 x 960 window used to be centred off the top (y = -96), the
// HUD out of sight. The first window must lie inside the screen, with the game's icon.
TEST(WindowFitTest, OnA1366By768DisplayTheWindowLiesInsideTheScreen) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path dir = MakeTestDataDir("vantrix-window-fit");
    std::ofstream(dir / "script.txt") << "wait-for scene Game 30\nquit\n";
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_RENDER_DRIVER=software "
        "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1366x768x24' " +
        std::string(VANTRIX_BINARY) + " --seed 1 --data-dir " + (dir / "data").string() + " --script " +
        (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
    std::stringstream log;
    log << std::ifstream(dir / "data" / "vantrix.log").rdbuf();
    std::smatch m;
    const std::string text = log.str();
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(Window (\d+)x(\d+) at (-?\d+),(-?\d+))"))) << text;
    const int w = std::stoi(m[1]), h = std::stoi(m[2]), x = std::stoi(m[3]), y = std::stoi(m[4]);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, 1366);
    EXPECT_LE(y + h, 768);
    EXPECT_NEAR(w * 16, h * 9, 16) << "the 9:16 shape is kept: " << w << "x" << h;
    EXPECT_EQ(text.find("No window icon"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

// The first picture waits for nothing it does not show: the picture library (for the window's
// icon) and the sound library (for the device) load only after the first frame.
TEST(WindowFitTest, TheFirstFrameLoadsNoPictureOrSoundLibrary) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path dir = MakeTestDataDir("vantrix-first-frame");
    struct Case {
        const char* script;
        bool loaded;
    } cases[] = {{"frames 1\nquit\n", false}, {"frames 2\nquit\n", true}};
    for (const Case& c : cases) {
        std::ofstream(dir / "script.txt") << c.script;
        // The loader names every library it loads, those opened on first use too.
        const std::string cmd =
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "
            "LD_DEBUG=files xvfb-run -a -s '-screen 0 800x1000x24' " +
            std::string(VANTRIX_BINARY) + " --seed 1 --data-dir " + (dir / "data").string() + " --script " +
            (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
        std::stringstream out;
        out << std::ifstream(dir / "out.txt").rdbuf();
        const std::string text = out.str();
        ASSERT_NE(text.find("libSDL2-2.0"), std::string::npos) << "the loader's report was not read";
        for (const char* library : {"libSDL2_image", "libSDL2_mixer"})
            EXPECT_EQ(text.find(library) != std::string::npos, c.loaded) << library << " after " << c.script;
    }
    std::stringstream log;
    log << std::ifstream(dir / "data" / "vantrix.log").rdbuf();
    EXPECT_EQ(log.str().find("No window icon"), std::string::npos) << "the icon is still set";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx
