#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace vx {

/// The automation protocol: one command per line, one answer line per command ("ok",
/// "error: ...", or JSON). Drives the game by running frames through `runFrame`.
class GamePads;

class AutomationSession {
public:
    /// `runFrame` runs one frame of the game (input first, then the engine).
    explicit AutomationSession(std::function<void()> runFrame);

    /// Runs one command line. Blank lines and comments ("#") answer nothing (nullopt).
    std::optional<std::string> Execute(const std::string& line);

    bool quitRequested() const { return quit_; }

    /// How the protocol's `key` reaches the game. Unset (headless), straight into Input; the
    /// window build queues it as a keyboard event, so it takes the window's own event path.
    std::function<void(Key key, bool down)> keyFeed;
    /// The window build's game controllers, for `pad` (a virtual controller); null headless.
    GamePads* pads = nullptr;
    /// When set, `wait SECONDS` runs frames through this for that much real time (the window,
    /// which may spend it idle) instead of 60 frames a second.
    std::function<void(double seconds)> waitRealSeconds;
    /// Commands that answered with an error so far.
    int errorCount() const { return errors_; }

    /// Frames per second of real time in the headless build.
    static constexpr int FRAMES_PER_SECOND = 60;

private:
    std::string Run(const std::string& line);
    std::string WaitFor(const std::string& path, const std::string& value, double seconds);
    std::string Touch(const std::string& phase, float x, float y);
    std::string Drag(int from, int to);
    /// A key pressed and let go, a frame each.
    std::string KeyPress(const std::string& name);
    /// The virtual game controller: plug in, unplug, or a button pressed and let go.
    std::string Pad(const std::string& what);
    std::string Press(const std::string& name);
    /// Types `value` into the text field named `name`, replacing its text.
    std::string TypeInto(const std::string& name, const std::string& value);
    std::string PrefGet(const std::string& key);
    std::string PrefSet(const std::string& key, const std::string& kind, const std::string& value);
    /// Screen point (reference pixels) of a board cell, if the board and camera exist.
    std::optional<Vector2> CellScreenPoint(int cell) const;
    void Frames(int count);

    std::function<void()> runFrame_;
    bool quit_ = false;
    int errors_ = 0;
    bool touching_ = false;
};

}  // namespace vx
