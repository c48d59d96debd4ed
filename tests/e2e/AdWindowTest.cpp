#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/TestDataDir.h"
#include "fixtures/WindowRun.h"

namespace vx {
namespace {

struct Rgb {
    int r, g, b;
};

// A pixel of a screenshot at a reference point (1080 x 1920, origin bottom-left); black when the
// picture cannot be read.
Rgb PixelAt(const std::filesystem::path& file, float x, float y) {
    Rgb c{0, 0, 0};
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    if (!shot) return c;
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0)) {
        const int px = static_cast<int>(x / 1080 * static_cast<float>(rgba->w));
        const int py = static_cast<int>((1920 - y) / 1920 * static_cast<float>(rgba->h));
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + py * rgba->pitch + px * 4;
        c = {p[0], p[1], p[2]};
        SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(shot);
    return c;
}

bool Orange(Rgb c) {
    return c.r > 180 && c.g > 100 && c.g < 200 && c.b < 90;
}

/// The sample ad of the simulated ad network in the window: it covers the lobby while it plays
/// and is gone once it has been watched.
TEST(AdWindowTest, SampleAdCoversTheWindowUntilItEnds) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = MakeTestDataDir("vantrix-ad-window");
    const std::filesystem::path during = dir / "during.png", after = dir / "after.png";
    std::ofstream(dir / "script.txt") << "pref-set first_tutorial int 1\nwait-for scene Game 30\nwait 2\n"
                                      << "press RewardButton\nwait 1\nscreenshot " << during.string()
                                      << "\nad complete\nwait 1\nscreenshot " << after.string() << "\nquit\n";
    ASSERT_EQ(RunWindowScript(dir), 0) << std::ifstream(dir / "out.txt").rdbuf();

    // The sample ad's orange frame, left edge, where the lobby shows the board.
    EXPECT_TRUE(Orange(PixelAt(during, 98, 1000)));
    // The fight button's place is the ad's dark backdrop, not green.
    const Rgb fight = PixelAt(during, 720, 200);
    EXPECT_LT(fight.g, 60);
    EXPECT_FALSE(Orange(PixelAt(after, 98, 1000)));
    const Rgb fightAfter = PixelAt(after, 720, 200);
    EXPECT_GT(fightAfter.g, fightAfter.r + 60) << "the fight button is back";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx
