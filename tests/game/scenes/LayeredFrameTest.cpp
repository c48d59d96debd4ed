#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "fixtures/GameHarness.h"
#include "game/battle/GameController.h"
#include "game/board/StartFightButton.h"

namespace vx {
namespace {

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
        layered_ = SdlRenderer::CreateOffscreen(540, 960);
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

    std::unique_ptr<GameHarness> game_;
    std::unique_ptr<SdlRenderer> whole_, layered_;
    int drawn_ = 0;
};

// Each kind of change the lobby and the fight make: the tutorial's hand sliding over the HUD,
// a purchase (gold, a new unit, the button's state), a drag and merge on the board, a fight
// (every unit moving), the result panel over it, a panel opened and a notice fading.
TEST_F(LayeredFrameTest, EveryFrameDrawnFromTheLayersEqualsTheFrameDrawnWhole) {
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
