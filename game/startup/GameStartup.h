#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "game/core/GameSettings.h"

namespace vx {

class Session;

/// What a start of the game is given: the program passes what its command line and settings
/// file say, the test harness a temporary folder and its own settings.
struct GameStart {
    std::filesystem::path dataDir;  // the save, the preferences and the log live here
    GameSettings settings;
    uint32_t seed = 0;
    /// Headless frames run faster than the clock, so each may wait its 1/60 s on the network;
    /// with a window the network is only polled.
    bool headless = true;
    /// Runs in the new session before its scenes are registered: the program attaches its
    /// window there (screen size, vibration, clipboard, address opener).
    std::function<void()> prepare;
};

/// The one start of the game, shared by the program and the tests: makes a fresh session (which
/// becomes the current one) and, in it, before the first frame: opens (or recovers) the
/// preference store in the data folder, sets the network limits, seeds the random generator,
/// publishes the folder and the settings to the game, installs the desktop's ad services (kept by
/// the session until its engine has gone), connects the managers' save requests to
/// SaveLoadManager, registers the scenes and loads the loading scene. Where the log goes stays
/// the caller's choice and is set before this. Ending the session ends the game: its scenes
/// unload, its last save is written and its preference store is closed.
std::unique_ptr<Session> StartGame(const GameStart& start);

}  // namespace vx
