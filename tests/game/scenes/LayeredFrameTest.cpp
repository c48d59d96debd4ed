#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "fixtures/GameHarness.h"
#include "game/battle/GameController.h"
#include "game/board/StartFightButton.h"

namespace vx {
namespace {

// The whole pixels a UI element covers now, in a target of this letterbox.
PixelRect Covered(GameHarness& game, const std::string& name, const Letterbox& box) {
    const GameObject* go = game.engine().scenes().Find(name);
    const auto* rt = go ? dynamic_cast<const RectTransform*>(go->transform) : nullptr;
    if (!rt) return {};
    float x, y, w, h;
    rt->ScreenRect(x, y, w, h);
    const Vector2 topLeft = box.ToSurface({x, y + h});
    return {static_cast<int>(std::ceil(topLeft.x)), static_cast<int>(std::ceil(topLeft.y)),
            static_cast<int>(std::floor(topLeft.x + w * box.scale)),
            static_cast<int>(std::floor(topLeft.y + h * box.scale))};
}

// The game drawn as the window draws it (each frame only from the first thing that changed,
// on the kept layers, and nothing when nothing changed), beside a second renderer that draws
// the same state whole, with no layer kept.
class LayeredFrameTest : public ::testing::Test {
protected:
    // Frames after which the board's units have stopped pulsing and breathing.
    static constexpr int SETTLE_FRAMES = 240;

    void StartGame(bool tutorial) {
        game_ = std::make_unique<GameHarness>();
        if (!tutorial) game_->Command("pref-set first_tutorial int 1");
        ASSERT_TRUE(game_->WaitForGameScene());
        whole_ = SdlRenderer::CreateOffscreen(540, 960);
        layered_ = SdlRenderer::CreateOffscreen(540, 960, layeredFormat_);
        ASSERT_TRUE(whole_ && layered_);
        game_->engine().render = [this] {
            if (layered_->RenderIfChanged()) ++drawn_;
        };
    }
    void TearDown() override {
        if (game_) game_->engine().render = nullptr;
        layered_.reset();
        whole_.reset();
        game_.reset();
    }

    // Pixels in which the picture the layered renderer holds differs from the frame drawn whole.
    int StalePixels() {
        whole_->InvalidateLayers();
        whole_->Render();
        const std::vector<uint8_t> a = layered_->ReadPicture(), b = whole_->ReadPicture();
        if (a.empty() || a.size() != b.size()) return -1;
        int differ = 0;
        for (size_t i = 0; i < a.size(); i += 4) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++differ;
        }
        return differ;
    }
    // Runs frames, comparing each with the whole frame.
    void Look(const std::string& what, int frames) {
        for (int i = 0; i < frames; ++i) {
            game_->Frames(1);
            const int stale = StalePixels();
            ASSERT_EQ(stale, 0) << what << ", frame " << i;
        }
    }

    void EveryKindOfChange();
    void APulsingButton();

    std::unique_ptr<GameHarness> game_;
    // The frame drawn whole is 32-bit ARGB; the layered one is that, or a window's 24-bit
    // picture (whose red, green and blue must come out the same).
    uint32_t layeredFormat_ = 0;
    std::unique_ptr<SdlRenderer> whole_, layered_;
    int drawn_ = 0;
};

// Each kind of change the lobby and the fight make: the tutorial's hand sliding over the HUD,
// a purchase (gold, a new unit, the button's state), a drag and merge on the board, a fight
// (every unit moving), the result panel over it, a panel opened and a notice fading.
void LayeredFrameTest::EveryKindOfChange() {
    // Most looks start on a still board (its units have stopped pulsing), so that the UI's own
    // layers are what is drawn on.
    StartGame(true);
    Look("the lobby's first frames", 5);
    game_->Frames(SETTLE_FRAMES);
    Look("the tutorial's hand", 20);
    ASSERT_EQ(game_->Command("press BuyFighterButton"), "ok");
    Look("a purchase", 30);
    game_->Frames(SETTLE_FRAMES);
    ASSERT_EQ(game_->Command("touch began 540 700"), "ok");
    Look("a touch on the board", 3);
    ASSERT_EQ(game_->Command("touch ended 540 700"), "ok");
    const nlohmann::json board = game_->State()["board"];
    ASSERT_GE(board.size(), 3u);
    const int from = board[2]["cell"], onto = board[0]["cell"];
    ASSERT_EQ(game_->Command("drag " + std::to_string(from) + " " + std::to_string(onto)), "ok");
    Look("a merge and the new card", 60);

    TearDown();
    StartGame(false);
    Look("the lobby", 10);
    ASSERT_EQ(game_->Command("press FightButton"), "ok");
    Look("the fight", 90);
    ASSERT_TRUE(game_->RunUntil([] { return GameController::Instante->gameState != GameState::Fight; }, 120));
    Look("the fight's end", 60);

    TearDown();
    StartGame(false);
    game_->Frames(SETTLE_FRAMES);
    ASSERT_EQ(game_->Command("press SettingsButton"), "ok");
    Look("the settings panel opening", 30);
    ASSERT_EQ(game_->Command("press RateButton"), "ok");
    Look("a notice", 200);
}

TEST_F(LayeredFrameTest, EveryFrameDrawnFromTheLayersEqualsTheFrameDrawnWhole) {
    EveryKindOfChange();
}

TEST_F(LayeredFrameTest, InAWindowsPixelFormatEveryFrameEqualsTheFrameDrawnWhole) {
    layeredFormat_ = SdlRenderer::WINDOW_RGB_FORMAT;
    EveryKindOfChange();
}

// A new game's lobby calls the player to fight: below 200 gold FIGHT pulses, so every frame
// changes. Each is drawn again only around the button, and the picture is still exactly the
// one drawn whole (a part drawn too small, or an element in it left out, shows as stale pixels).
void LayeredFrameTest::APulsingButton() {
    StartGame(false);
    GameController::Instante->wallet.Restore(StartFightButton::BLINK_BELOW_MONEY / 2);
    game_->Frames(SETTLE_FRAMES);
    const long long picture = 540LL * 960;
    for (int i = 0; i < 45; ++i) {  // more than one pulse (0.6 s)
        layered_->Present();        // forgets what was drawn before
        game_->Frames(1);
        ASSERT_EQ(StalePixels(), 0) << "frame " << i;
        const PixelRect part = layered_->drawnSincePresent();
        const PixelRect button = Covered(*game_, "FightButton", layered_->letterbox());
        ASSERT_FALSE(button.empty());
        EXPECT_EQ(part.Intersect(button), button) << "frame " << i;
        EXPECT_LT(part.area() * 10, picture)
            << "frame " << i << ": " << part.width() << " x " << part.height();
    }
}

TEST_F(LayeredFrameTest, APulsingButtonIsDrawnAgainOnlyAroundItself) {
    APulsingButton();
}

TEST_F(LayeredFrameTest, InAWindowsPixelFormatAPulsingButtonIsDrawnAgainOnlyAroundItself) {
    layeredFormat_ = SdlRenderer::WINDOW_RGB_FORMAT;
    APulsingButton();
}

// Through the window (SDL's dummy video driver): a lobby where nothing moves shows no new frame
// and a fight shows every one. A window whose frames stopped changing waits for the next timed
// routine, or for an event, which ends the wait at once.
TEST(LayeredWindowTest, AnIdleLobbyPresentsNothingAndWaitsForTheNextEventOrRoutine) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    GameHarness game;
    game.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(game.WaitForGameScene());
    // Gold enough that FIGHT does not blink (it does below BLINK_BELOW_MONEY, whatever the start).
    GameController::Instante->wallet.Restore(StartFightButton::BLINK_BELOW_MONEY);
    GameWindow window;
    ASSERT_TRUE(window.Open(270, 480));
    game.engine().render = [&window] { window.Render(); };
    game.Frames(240);  // the board's units stop pulsing
    Session::Scope use(game.game());
    window.PumpEvents();  // the window's own events of its opening
    game.Frames(1);

    const long long settled = window.presents();
    game.Frames(300);
    EXPECT_EQ(window.presents(), settled) << "five seconds of a still lobby";
    EXPECT_GE(window.stillFrames(), 300);

    // Still: the wait lasts until the next timed routine (here 50 ms away), not one frame.
    window.PumpEvents();
    window.PaceFrame();
    const double waited = window.PaceFrame(0.05);
    EXPECT_GE(waited, 0.045);
    // An event in the queue ends the wait at once, and stays there for the frame's events
    // (SDL ends a round of polling where its wait began, so it may come in the round after).
    ASSERT_TRUE(GameWindow::QueueKey(Key::Tab, true));
    EXPECT_LT(window.PaceFrame(GameWindow::IDLE_WAKE_SECONDS), 0.05);
    Input::NewFrame();
    window.PumpEvents();
    window.PumpEvents();
    EXPECT_TRUE(Input::GetKey(Key::Tab));
    ASSERT_TRUE(GameWindow::QueueKey(Key::Tab, false));
    window.PumpEvents();
    window.PumpEvents();

    ASSERT_EQ(game.Command("press FightButton"), "ok");
    const long long fightStart = window.presents();
    game.Frames(120);
    EXPECT_EQ(window.presents() - fightStart, 120) << "every frame of the fight is shown";
    game.engine().render = nullptr;
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// The window shows a pulsing button by sending only its part of the picture; a frame drawn
// without being shown (a screenshot's) is sent with the next one that is.
TEST(LayeredWindowTest, APulsingButtonIsShownByItsPartOfThePictureOnly) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    GameHarness game;
    game.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(game.WaitForGameScene());
    GameController::Instante->wallet.Restore(StartFightButton::BLINK_BELOW_MONEY / 2);
    GameWindow window;
    ASSERT_TRUE(window.Open(540, 960));
    game.engine().render = [&window] { window.Render(); };
    game.Frames(240);  // the board's units stop pulsing
    const Letterbox box = window.renderer()->letterbox();
    const PixelRect whole{0, 0, window.renderer()->width(), window.renderer()->height()};
    for (int i = 0; i < 10; ++i) {
        const long long before = window.presents();
        game.Frames(1);
        ASSERT_EQ(window.presents(), before + 1) << "FIGHT moves in every frame";
        const PixelRect sent = window.renderer()->lastPresented();
        const PixelRect button = Covered(game, "FightButton", box);
        EXPECT_EQ(sent.Intersect(button), button);
        EXPECT_LT(sent.area() * 10, whole.area()) << sent.width() << " x " << sent.height();
    }

    // A change drawn by a screenshot's frame, far from the button, reaches the window with the
    // next frame shown, though that frame itself changes only the button.
    Session::Scope use(game.game());
    GameObject* icon = game.engine().scenes().Find("LevelIcon");
    ASSERT_NE(icon, nullptr);
    icon->GetComponent<Image>()->color = {0.2f, 0.9f, 0.3f, 1};
    game.Frames(2);  // the first change there draws the picture from a lower layer, whole
    icon->GetComponent<Image>()->color = {0.9f, 0.2f, 0.3f, 1};
    window.renderer()->Render();
    const PixelRect iconPixels = Covered(game, "LevelIcon", box);
    ASSERT_FALSE(iconPixels.empty());
    ASSERT_LT(window.renderer()->drawnSincePresent().area() * 2, whole.area()) << "drawn in parts";
    game.Frames(1);
    EXPECT_EQ(window.renderer()->lastPresented().Intersect(iconPixels), iconPixels);
    game.engine().render = nullptr;
}

}  // namespace
}  // namespace vx
