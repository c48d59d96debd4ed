#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/GamePads.h"
#include "engine/input/Input.h"
#include "engine/render/Letterbox.h"

struct SDL_Window;
union SDL_Event;

namespace vx {

class SdlRenderer;

/// The game's desktop window: a resizable portrait window with the picture letterboxed to 9:16,
/// the mouse and touch screen as touches, Escape as the back key, clicks on UI buttons and
/// toggles, the vibration shake and 60 frames per second.
///
/// Each frame: PaceFrame() (wait for the frame's turn; gives the real seconds of the last
/// frame), Input::NewFrame(), PumpEvents(), Engine::RunFrame(seconds), Render().
class GameWindow {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Starts SDL's video system alone, as the first step of Open (which makes it when it has
    /// not been made). False (logged, video stopped again) when there is no display or SDL
    /// fails. The video start reads the input method's tables through the C library's streams,
    /// which cost several times more per character once a second thread has ever run: a program
    /// that starts other threads for its start-up work starts them after this.
    bool StartVideo();
    /// Opens the window and its renderer (SDL video only; sound is not this window's business).
    /// False (logged) when there is no display or SDL fails.
    bool Open(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT, const std::string& title = "Vantrix");
    /// The part of opening the first picture does not need: the window's icon (the picture
    /// library and its codecs load with it) and the game controllers. Call once the first frame
    /// is on screen.
    void FinishOpening();
    /// Makes this window the current session's screen: Screen::width()/height become the reference
    /// size and a vibration shakes the window. The session ends before the window closes.
    void AttachToSession();
    /// Closes the window; also done by the destructor.
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    /// Feeds this frame's events to Input: call after Input::NewFrame() and before the engine's
    /// frame. A touch released over the button or toggle it went down on clicks it.
    void PumpEvents();
    /// Draws the frame and shows it, when it differs from the picture on screen.
    void Render();
    /// Waits until a frame's time (1 / Time::targetFrameRate()) has passed since the last call,
    /// and returns the real seconds since the last call (1/60 the first time; at most 0.25).
    /// Once the last frames drew nothing new, it may wait longer, up to `idleSeconds` (and
    /// IDLE_WAKE_SECONDS at most), for an event: the window then costs next to nothing.
    double PaceFrame(double idleSeconds = 0);
    /// Frames in a row that drew nothing new before the window starts to wait for events.
    static constexpr int STILL_FRAMES_BEFORE_IDLE = 3;
    /// The longest wait for an event: behaviours that look at the clock by themselves (a line
    /// shown for some seconds) are looked at this often.
    static constexpr double IDLE_WAKE_SECONDS = 0.1;
    /// Frames shown so far.
    long long presents() const;
    /// Frames in a row that changed nothing on screen.
    int stillFrames() const { return stillFrames_; }

    /// Switches between the window and the full screen (F11, Alt+Enter).
    void ToggleFullscreen();
    bool fullscreen() const;

    /// The window was closed by the player.
    bool quitRequested() const { return quit_; }
    SdlRenderer* renderer() const { return renderer_.get(); }
    /// Where the picture sits in window coordinates (those of mouse events).
    Letterbox letterbox() const;

    /// Starts a shake of the world (what a vibration looks like on the desktop).
    void Shake(int milliseconds, int amplitude);

    /// Tells the player something went wrong before any window could open: a modal message box
    /// that waits for its OK. Without a display it returns at once and shows nothing (false).
    static bool ShowErrorBox(const std::string& title, const std::string& message);

    // Event handling, public so tests can feed events without a display.
    void HandleEvent(const SDL_Event& event);
    /// The game controllers, plugged in and out while the window is open.
    GamePads& pads() { return pads_; }
    /// Queues a key press or release as the keyboard would send it (the automation protocol's
    /// keys in the window build): it arrives through the next PumpEvents, as a real key does.
    /// `shift` holds Shift with it (Shift+Tab).
    static bool QueueKey(Key key, bool down, bool shift = false);

private:
    struct Press {
        bool down = false;
        std::weak_ptr<void> target;  // the button or toggle it went down on
        void* targetPtr = nullptr;
        std::weak_ptr<void> locked;  // or the locked one it went down on, which refuses
        void* lockedPtr = nullptr;
    };
    void Begin(int finger, Vector2 windowPixel);
    void Move(int finger, Vector2 windowPixel);
    void End(int finger, Vector2 windowPixel);
    void CancelAll();
    void SetIcon();
    int FingerSlot(int64_t sdlFinger, bool create);
    Vector2 ClampToPicture(Vector2 windowPixel) const;

    GamePads pads_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool startedVideo_ = false;
    bool iconSet_ = false;
    bool quit_ = false;
    uint64_t lastFrameTicks_ = 0;
    int stillFrames_ = 0;
    uint64_t shakeStart_ = 0, shakeEnd_ = 0;
    float shakePixels_ = 0;
    static constexpr int FINGERS = 10;  // slot 0 is the mouse, the others real fingers
    std::array<Press, FINGERS> presses_{};
    std::array<int64_t, FINGERS> fingerIds_{};
};

}  // namespace vx
