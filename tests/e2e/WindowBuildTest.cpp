#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/TestDataDir.h"

namespace vx {
namespace {

/// The window build under a virtual X server: it opens, runs the start-up and draws the lobby.
TEST(WindowBuildTest, DrawsTheLobbyUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = MakeTestDataDir("vantrix-window");
    std::ofstream(dir / "script.txt")
        << "wait-for scene Game 30\nscreenshot " << (dir / "lobby.png").string() << "\nquit\n";
    // Under the sanitizers, the X and D-Bus client libraries keep a few allocations until exit;
    // those are not the game's, so the windowed run checks memory errors but not leaks.
    std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "
        "xvfb-run -a -s '-screen 0 800x1000x24' " +
        std::string(VANTRIX_BINARY) + " --seed 1 --data-dir " + (dir / "data").string() + " --script " +
        (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    SDL_Surface* shot = IMG_Load((dir / "lobby.png").string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w * 16, rgba->h * 9) << "portrait 9:16";
    // The fight button: a green rectangle low in the middle of the screen.
    auto* px = static_cast<uint8_t*>(rgba->pixels) + (rgba->h * 895 / 1000) * rgba->pitch +
               (rgba->w / 2 + rgba->w / 6) * 4;
    EXPECT_GT(px[1], px[0] + 60) << "green over red at the fight button";
    EXPECT_GT(px[1], px[2] + 60) << "green over blue at the fight button";
    SDL_FreeSurface(rgba);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx
