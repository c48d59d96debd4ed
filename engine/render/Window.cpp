#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/MediaLibraries.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Vibration.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WindowPlacement.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/DataFolder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiHit.h"

namespace vx {
namespace {

constexpr int MOUSE = 0;  // the mouse is the first touch
constexpr double MAX_FRAME_SECONDS = 0.25;

// The clickable element under a reference point, over the active scene's UI and the UI that
// survives scene changes together: a full-screen ad among the survivors covers the game's buttons.
Selectable* SelectableAt(Vector2 point) {
    SceneManager* scenes = SceneManager::Current();
    if (!scenes) return nullptr;
    return UiHit::FindSelectableAt({scenes->activeScene(), scenes->persistentScene()}, point);
}

// The locked (not interactable) element shown under a reference point, when nothing clickable is.
Selectable* LockedAt(Vector2 point) {
    SceneManager* scenes = SceneManager::Current();
    if (!scenes) return nullptr;
    return UiHit::FindLockedAt({scenes->activeScene(), scenes->persistentScene()}, point);
}

// The keys of the keyboard the game reads. Alt+Enter is the window's own (full screen).
bool KeyOf(const SDL_Keysym& sym, Key& key) {
    switch (sym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (sym.mod & KMOD_ALT) return false;
            key = Key::Return;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_TAB:
            key = (sym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
            return true;
        default:
            return false;
    }
}

// The keyboard key that reports `key` (the inverse of KeyOf).
SDL_Keycode KeycodeOf(Key key) {
    switch (key) {
        case Key::Escape:
            return SDLK_ESCAPE;
        case Key::Return:
            return SDLK_RETURN;
        case Key::Space:
            return SDLK_SPACE;
        case Key::Backspace:
            return SDLK_BACKSPACE;
        case Key::Up:
            return SDLK_UP;
        case Key::Down:
            return SDLK_DOWN;
        case Key::Left:
            return SDLK_LEFT;
        case Key::Right:
            return SDLK_RIGHT;
        case Key::Tab:
        case Key::BackTab:
            return SDLK_TAB;
    }
    return SDLK_UNKNOWN;
}

double Seconds(uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

GameWindow::GameWindow() = default;

bool GameWindow::ShowErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

GameWindow::~GameWindow() {
    Close();
}

bool GameWindow::StartVideo() {
    if (startedVideo_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    startedVideo_ = true;
    // With no display SDL falls back to a driver that draws into memory: the game would run in a
    // window nobody can see, as if it had opened. Only a driver asked for by name may do that
    // (SDL_VIDEODRIVER=dummy for tests and machines that want the window build without a screen).
    if (const char* current = SDL_GetCurrentVideoDriver();
        current && (SDL_strcasecmp(current, "offscreen") == 0 || SDL_strcasecmp(current, "dummy") == 0)) {
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (!asked || SDL_strcasestr(asked, current) == nullptr) {
            Log::Error(std::string("Cannot open the window: no display (only SDL's invisible '") + current +
                       "' video driver is available)");
            Close();
            return false;
        }
    }
    return true;
}

bool GameWindow::Open(int width, int height, const std::string& title) {
    if (window_) return true;
    if (!StartVideo()) return false;
    // The software renderer draws into the window's own pixels; left to itself SDL would show
    // them through a GL texture, which on a machine without a GPU means a software GL: about
    // 2 ms a frame, 90 ms at start and 90 MB. A setting made in the environment still wins.
    if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        driver && SDL_strcasecmp(driver, "software") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // The first window fits the display's usable area (without panels and docks), scaled down
    // keeping its shape, so the HUD's top never starts off screen on a small display.
    SDL_Rect usable{0, 0, std::max(width, 90), std::max(height, 160) + WindowPlacement::TITLE_BAR};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const WindowPlacement place = WindowPlacement::Fit(std::max(width, 90), std::max(height, 160), usable.x,
                                                       usable.y, usable.w, usable.h);
    window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    Log::Info("Window " + std::to_string(place.width) + "x" + std::to_string(place.height) + " at " +
              std::to_string(x) + "," + std::to_string(y) + " in the usable area " +
              std::to_string(usable.w) + "x" + std::to_string(usable.h) + " at " + std::to_string(usable.x) +
              "," + std::to_string(usable.y));
    // Typed text reaches the game's input fields (the debug panel's money field).
    SDL_StartTextInput();
    renderer_ = SdlRenderer::CreateForWindow(window_);
    if (!renderer_) {
        Close();
        return false;
    }
    quit_ = false;
    lastFrameTicks_ = 0;
    return true;
}

void GameWindow::FinishOpening() {
    if (window_ && !iconSet_) SetIcon();
    iconSet_ = true;
    // Controllers plugged in before or later arrive as events; the game plays without any. Their
    // start (the device manager's library and a scan of the input devices) need not hold up the
    // first picture: the loading screen takes no input.
    if (window_) pads_.Start();
}

void GameWindow::AttachToSession() {
    // The game sees the picture in reference pixels whatever the window's size.
    Screen::width() = static_cast<int>(Letterbox::REFERENCE_WIDTH);
    Screen::height() = static_cast<int>(Letterbox::REFERENCE_HEIGHT);
    Vibration::handler() = [this](int milliseconds, int amplitude) { Shake(milliseconds, amplitude); };
}

void GameWindow::ToggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("Cannot switch the full screen: ") + SDL_GetError());
}

bool GameWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::SetIcon() {
    // The game's icon from its bundled data; a window without it still works.
    const media::ImageFunctions* images = media::Images();
    const std::string file = (DataFolder::BundledData() / "icon.png").string();
    SDL_RWops* in = images ? SDL_RWFromFile(file.c_str(), "rb") : nullptr;
    SDL_Surface* icon = in ? images->Load_RW(in, 1) : nullptr;
    if (!icon) {
        Log::Warning("No window icon: cannot read " + file);
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void GameWindow::Close() {
    CancelAll();
    pads_.Stop();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    startedVideo_ = false;
}

Letterbox GameWindow::letterbox() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::Fit(w, h);
}

Vector2 GameWindow::ClampToPicture(Vector2 p) const {
    Letterbox box = letterbox();
    return {std::clamp(p.x, box.x, box.x + box.width), std::clamp(p.y, box.y, box.y + box.height)};
}

int GameWindow::FingerSlot(int64_t sdlFinger, bool create) {
    for (int i = 1; i < FINGERS; ++i) {
        if (presses_[static_cast<size_t>(i)].down && fingerIds_[static_cast<size_t>(i)] == sdlFinger)
            return i;
    }
    if (!create) return -1;
    for (int i = 1; i < FINGERS; ++i) {
        if (!presses_[static_cast<size_t>(i)].down) {
            fingerIds_[static_cast<size_t>(i)] = sdlFinger;
            return i;
        }
    }
    return -1;
}

void GameWindow::Begin(int finger, Vector2 windowPixel) {
    Letterbox box = letterbox();
    // A press in the bars around the picture is not on the game.
    if (!box.Contains(windowPixel)) return;
    Press& p = presses_[static_cast<size_t>(finger)];
    if (p.down) return;
    const Vector2 point = box.ToReference(windowPixel);
    p.down = true;
    Selectable* target = SelectableAt(point);
    p.target = target ? target->LifeToken() : std::weak_ptr<void>{};
    p.targetPtr = target;
    if (target) target->held = true;  // drawn pressed until the finger lets go
    Selectable* locked = target ? nullptr : LockedAt(point);
    p.locked = locked ? locked->LifeToken() : std::weak_ptr<void>{};
    p.lockedPtr = locked;
    Input::PressTouch(finger, point);
}

void GameWindow::Move(int finger, Vector2 windowPixel) {
    if (!presses_[static_cast<size_t>(finger)].down) return;
    // A drag that leaves the picture keeps going along its edge.
    Input::MoveTouch(finger, letterbox().ToReference(ClampToPicture(windowPixel)));
}

void GameWindow::End(int finger, Vector2 windowPixel) {
    Press& p = presses_[static_cast<size_t>(finger)];
    if (!p.down) return;
    const Vector2 point = letterbox().ToReference(ClampToPicture(windowPixel));
    p.down = false;
    Input::ReleaseTouch(finger, point);
    // A click is a press and a release on the same element, as with a finger on a phone. The
    // element may have gone (a scene change) in between: its life token tells.
    if (p.targetPtr && !p.target.expired()) static_cast<Selectable*>(p.targetPtr)->held = false;
    if (p.targetPtr && !p.target.expired() && letterbox().Contains(windowPixel)) {
        Selectable* now = SelectableAt(point);
        if (now == p.targetPtr) now->Click();
    }
    // A press and release on a locked button: it says why it does nothing.
    if (p.lockedPtr && !p.locked.expired() && letterbox().Contains(windowPixel)) {
        Selectable* now = LockedAt(point);
        if (now == p.lockedPtr) now->Refuse();
    }
    p.target.reset();
    p.targetPtr = nullptr;
    p.locked.reset();
    p.lockedPtr = nullptr;
}

void GameWindow::CancelAll() {
    for (int i = 0; i < FINGERS; ++i) {
        Press& p = presses_[static_cast<size_t>(i)];
        if (!p.down) continue;
        if (p.targetPtr && !p.target.expired()) static_cast<Selectable*>(p.targetPtr)->held = false;
        p = Press{};
        Input::CancelTouch(i);
    }
}

void GameWindow::HandleEvent(const SDL_Event& e) {
    if (pads_.HandleEvent(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::SetPaused(false);
            // The window's pixels may have been lost or resized: the next frame draws and shows.
            if (renderer_ &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                renderer_->TargetLost();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; those fingers come through their own events.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Begin(MOUSE, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Move(MOUSE, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                End(MOUSE, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            if (window_) SDL_GetWindowSize(window_, &w, &h);
            const Vector2 p{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                Begin(slot, p);
            } else if (e.type == SDL_FINGERMOTION) {
                Move(slot, p);
            } else {
                End(slot, p);
            }
            break;
        }
        case SDL_TEXTINPUT:
            Input::TypeText(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // F11 and Alt+Enter switch between the window and the full screen, as on most desktops.
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_F11 ||
                ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
                break;
            }
            Key key;
            if (!KeyOf(e.key.keysym, key)) break;
            // Shift let go before Tab: the release is of the key that went down.
            if (e.type == SDL_KEYUP && key == Key::Tab && Input::GetKey(Key::BackTab)) key = Key::BackTab;
            if (e.type == SDL_KEYDOWN) {
                if (!e.key.repeat) Input::PressKey(key);
            } else {
                Input::ReleaseKey(key);
            }
            break;
        }
        default:
            break;
    }
}

bool GameWindow::QueueKey(Key key, bool down, bool shift) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = KeycodeOf(key);
    e.key.keysym.mod = static_cast<Uint16>((shift || key == Key::BackTab) ? KMOD_LSHIFT : KMOD_NONE);
    return SDL_PushEvent(&e) == 1;
}

void GameWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void GameWindow::Shake(int milliseconds, int amplitude) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t freq = SDL_GetPerformanceFrequency();
    // Short buzzes (a unit's death is 50 ms) still need a few frames to be seen.
    const uint64_t length = static_cast<uint64_t>(std::max(milliseconds, 120)) * freq / 1000;
    const float pixels = 6.0f + 14.0f * static_cast<float>(std::clamp(amplitude, 1, 255)) / 255.0f;
    // A new buzz during a shake restarts it, as strong as the stronger of the two.
    shakePixels_ = now < shakeEnd_ ? std::max(shakePixels_, pixels) : pixels;
    shakeStart_ = now;
    shakeEnd_ = now + length;
}

void GameWindow::Render() {
    if (!renderer_) return;
    Vector2 offset;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now < shakeEnd_ && shakeEnd_ > shakeStart_) {
        const double t = Seconds(now - shakeStart_);
        const float left = static_cast<float>(shakeEnd_ - now) / static_cast<float>(shakeEnd_ - shakeStart_);
        offset = {static_cast<float>(std::sin(t * 95.0)) * shakePixels_ * left,
                  static_cast<float>(std::cos(t * 77.0)) * shakePixels_ * left};
    } else {
        shakePixels_ = 0;
    }
    renderer_->SetWorldOffset(offset);
    // A frame that would draw the picture already on screen is neither drawn nor shown.
    if (renderer_->RenderIfChanged()) {
        renderer_->Present();
        stillFrames_ = 0;
    } else {
        ++stillFrames_;
    }
}

long long GameWindow::presents() const {
    return renderer_ ? renderer_->presents() : 0;
}

double GameWindow::PaceFrame(double idleSeconds) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    const uint64_t frame = freq / static_cast<uint64_t>(fps);
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastFrameTicks_ == 0) {
        lastFrameTicks_ = now;
        return 1.0 / fps;
    }
    const uint64_t due = lastFrameTicks_ + frame;
    const double idle = std::min(idleSeconds, IDLE_WAKE_SECONDS);
    if (stillFrames_ >= STILL_FRAMES_BEFORE_IDLE && idle > Seconds(frame)) {
        // Nothing on screen changes and nothing is due for a while: sleep until an event comes
        // (it stays queued for PumpEvents) or the next timed routine is due.
        const uint64_t until = lastFrameTicks_ + static_cast<uint64_t>(idle * static_cast<double>(freq));
        if (now < until) {
            const int ms = static_cast<int>((until - now) * 1000 / freq) + 1;
            if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
            now = SDL_GetPerformanceCounter();
        }
    } else if (now < due) {
        SDL_Delay(static_cast<Uint32>((due - now) * 1000 / freq));
        now = SDL_GetPerformanceCounter();
    }
    const double seconds = std::min(Seconds(now - lastFrameTicks_), MAX_FRAME_SECONDS);
    lastFrameTicks_ = now;
    return seconds;
}

}  // namespace vx
