#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/TestDataDir.h"
#include "fixtures/WindowRun.h"

namespace vx {
namespace {

/// The window build under a virtual X server: it opens, runs the start-up and draws the lobby.
TEST(WindowBuildTest, DrawsTheLobbyUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = MakeTestDataDir("vantrix-window");
    std::ofstream(dir / "script.txt")
        // Past the tutorial, which greys FIGHT until its fight step.
        << "pref-set first_tutorial int 1\nwait-for scene Game 30\nscreenshot "
        << (dir / "lobby.png").string() << "\nquit\n";
    ASSERT_EQ(RunWindowScript(dir), 0) << std::ifstream(dir / "out.txt").rdbuf();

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

/// A screenshot read back as RGBA, sampled at reference points (1080 x 1920, origin bottom-left).
class Shot {
public:
    explicit Shot(const std::filesystem::path& file) {
        if (SDL_Surface* shot = IMG_Load(file.string().c_str())) {
            rgba_ = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(shot);
        }
    }
    ~Shot() {
        if (rgba_) SDL_FreeSurface(rgba_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return rgba_ != nullptr; }
    struct Rgb {
        int r, g, b;
    };
    Rgb At(float x, float y) const {
        const int px = static_cast<int>(x / 1080 * static_cast<float>(rgba_->w));
        const int py = static_cast<int>((1920 - y) / 1920 * static_cast<float>(rgba_->h));
        const auto* p = static_cast<const uint8_t*>(rgba_->pixels) + py * rgba_->pitch + px * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* rgba_ = nullptr;
};

bool Blue(Shot::Rgb c) {
    return c.b > c.r + 60 && c.b > c.g + 20;
}
bool Green(Shot::Rgb c) {
    return c.g > c.r + 60 && c.g > c.b + 40;
}
bool Grey(Shot::Rgb c) {
    return std::abs(c.r - c.b) < 40 && std::abs(c.r - c.g) < 40;
}
bool Red(Shot::Rgb c) {
    return c.r > c.g + 100 && c.r > c.b + 100;
}
bool Orange(Shot::Rgb c) {
    return c.r > c.b + 100 && c.g > c.b + 30 && c.r > c.g + 40;
}

/// The shop's four looks and the result wheel, drawn by the window build: a new game's buttons
/// (affordable), with 10 gold on the first level (unaffordable), on the second level with a
/// video ready (the offer), and with the board full as well (the offer unavailable); the wheel's
/// sectors where the pointer's table puts them.
TEST(WindowBuildTest, DrawsTheShopsFourLooksAndTheWheel) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = MakeTestDataDir("vantrix-window-shop");
    std::ofstream(dir / "settings.json")
        << R"({"debugMode": true, "networkReachable": true, "adLoadDelayMs": 0})";
    const auto shot = [&](const char* name) { return "screenshot " + (dir / name).string() + "\n"; };
    std::string fill;
    for (int i = 0; i < 13; ++i) fill += "press DebugAddEntityButton\n";
    std::ofstream(dir / "script.txt")
        << "pref-set first_tutorial int 1\nwait-for scene Game 30\nframes 3\n"
        << shot("active.png") << "text DebugMoneyInput 10\npress DebugMoneyButton\nframes 2\n"
        << shot("unactive.png")
        // A purchase merged into a level-2 fighter (its new card closed) wins the first fight.
        << "text DebugMoneyInput 600\npress DebugMoneyButton\npress BuyFighterButton\ndrag 2 0\n"
           "press CardInfoButton\npress FightButton\nwait-for gameState Result "
           "120\n"
           "wait-for result.collected false 20\n"
        << shot("wheel.png")
        << "wait-for result.collected true 20\nwait 1\npress NextButton\nwait-for gameState Lobby 60\n"
           "text DebugMoneyInput 10\npress DebugMoneyButton\nwait-for shop.0.state adActive 10\n"
        << shot("adactive.png") << fill << "frames 2\n"
        << shot("adunactive.png") << "quit\n";
    ASSERT_EQ(RunWindowScript(dir, "--config " + (dir / "settings.json").string()), 0)
        << std::ifstream(dir / "out.txt").rdbuf();

    // The buy buttons' faces (beside the icon) and the place of their offer tags.
    struct Look {
        const char* file;
        bool blueFace, greenTag, greyTag;
    };
    for (const Look& look :
         {Look{"active.png", true, false, false}, Look{"unactive.png", false, false, false},
          Look{"adactive.png", true, true, false}, Look{"adunactive.png", false, false, true}}) {
        Shot s(dir / look.file);
        ASSERT_TRUE(s.ok()) << look.file;
        for (float cx : {0.0f, 780.0f}) {  // the fighter's button, then the archer's
            const Shot::Rgb face = s.At(60 + cx, 255);
            EXPECT_EQ(Blue(face), look.blueFace)
                << look.file << " face " << face.r << "," << face.g << "," << face.b;
            EXPECT_TRUE(look.blueFace || Grey(face)) << look.file;
            const Shot::Rgb tag = s.At(52 + cx, 131);
            EXPECT_EQ(Green(tag), look.greenTag)
                << look.file << " tag " << tag.r << "," << tag.g << "," << tag.b;
            EXPECT_TRUE(!look.greyTag || Grey(tag)) << look.file;
        }
    }

    // Sector colours along the rim, at three angles each so the pointer cannot hide a sector.
    Shot wheel(dir / "wheel.png");
    ASSERT_TRUE(wheel.ok());
    const auto sectorIs = [&](float deg, bool (*colour)(Shot::Rgb)) {
        int hits = 0;
        for (float d : {deg - 6, deg, deg + 6}) {
            const float a = d * 3.14159265f / 180;
            hits += colour(wheel.At(540 - std::sin(a) * 175, 1120 + std::cos(a) * 175)) ? 1 : 0;
        }
        return hits >= 2;
    };
    EXPECT_TRUE(sectorIs(64, Red)) << "x5 between 46.5 and 82.4 degrees";
    EXPECT_TRUE(sectorIs(136, Orange)) << "x3 between 118 and 154 degrees";
    EXPECT_TRUE(sectorIs(244, Orange)) << "x3 between 225.8 and 262.1 degrees";
    EXPECT_TRUE(sectorIs(28, Blue) || sectorIs(28, Green)) << "x2 between 10 and 46.5 degrees";
    EXPECT_TRUE(sectorIs(350, Orange)) << "x3 across 0 degrees";
    std::filesystem::remove_all(dir);
}

/// The window build's sound, recorded by SDL's disk audio driver: the music is heard once the
/// game scene runs, and the sound switch silences everything at once.
TEST(WindowBuildTest, MusicIsHeardAndTheSoundSwitchSilencesIt) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path dir = MakeTestDataDir("vantrix-window-sound");
    std::ofstream(dir / "script.txt") << "pref-set first_tutorial int 1\nwait-for scene Game 30\nwait 1.5\n"
                                         "press SettingsButton\npress SoundToggle\nwait 1.5\nquit\n";
    ASSERT_EQ(
        RunWindowScript(dir, "", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + (dir / "audio.raw").string()), 0)
        << std::ifstream(dir / "out.txt").rdbuf();

    // 16-bit stereo at 22050 frames a second, as the game opens the device.
    std::ifstream raw(dir / "audio.raw", std::ios::binary);
    std::vector<int16_t> samples;
    for (int16_t s = 0; raw.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
    constexpr size_t SECOND = 2 * 22050;
    ASSERT_GT(samples.size(), 2 * SECOND);
    size_t start = 0;
    while (start < samples.size() && std::abs(samples[start]) < 200) ++start;
    ASSERT_LT(start, samples.size()) << "nothing was ever heard";
    int loud = 0;
    for (size_t i = start; i < std::min(samples.size(), start + SECOND / 2); ++i)
        loud = std::max(loud, std::abs(int{samples[i]}));
    EXPECT_GT(loud, 3000) << "the music plays";
    int tail = 0;
    for (size_t i = samples.size() - SECOND; i < samples.size(); ++i)
        tail = std::max(tail, std::abs(int{samples[i]}));
    EXPECT_LT(tail, 50) << "the last second, after the switch, is silent";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx
