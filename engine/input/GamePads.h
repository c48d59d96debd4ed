#pragma once
#include <string_view>
#include <vector>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace vx {

/// The buttons of a game controller that the game uses.
enum class PadButton { A, B, Up, Down, Left, Right, LeftShoulder, RightShoulder };

/// Game controllers through SDL's game controller layer: plugged in or out at any time (each
/// one is opened when SDL reports it added and closed when removed), their buttons reported to
/// Input as the keys they stand for (the d-pad as the arrows, A as Return, B as Backspace, the
/// left and right shoulders as BackTab and Tab). A virtual controller (SDL's virtual joystick)
/// can be plugged in for tests and automation; SDL then reports it exactly as a real one, so it
/// goes through the same events.
class GamePads {
public:
    GamePads() = default;
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    /// Starts SDL's game controller support; controllers already plugged in arrive as "added"
    /// events. False (logged) when SDL cannot.
    bool Start();
    /// Closes every controller and the virtual one.
    void Stop();
    /// Handles a controller event (added, removed, button); false for any other event.
    bool HandleEvent(const SDL_Event& event);
    /// Controllers open now.
    int Count() const { return static_cast<int>(open_.size()); }

    /// Plugs in the virtual controller (once); false when SDL refuses.
    bool AttachVirtual();
    /// Unplugs it; false when none is plugged in.
    bool DetachVirtual();
    /// Holds a button of the virtual controller down or lets it go; false without one.
    bool SetVirtualButton(PadButton button, bool down);
    /// The button named "a", "b", "up", "down", "left", "right", "lb" or "rb"; false otherwise.
    static bool ButtonNamed(std::string_view name, PadButton& button);

private:
    std::vector<_SDL_GameController*> open_;
    _SDL_Joystick* virtual_ = nullptr;
    bool started_ = false;
};

}  // namespace vx
