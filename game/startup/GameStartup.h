#pragma once
#include <cstdint>
#include <filesystem>

#include "game/core/GameSettings.h"

namespace vx {

class Engine;

/// What a start of the game is given: the program passes what its command line and settings
/// file say, the test harness a temporary folder and its own settings.
struct GameStart {
    std::filesystem::path dataDir;  // the save, the preferences and the log live here
    GameSettings settings;
    uint32_t seed = 0;
    /// Headless frames run faster than the clock, so each may wait its 1/60 s on the network;
    /// with a window the network is only polled.
    bool headless = true;
};

/// The one start of the game, shared by the program and the tests. Before the first frame:
/// opens (or recovers) the preference store in the data folder, sets the network limits, seeds
/// the random generator, publishes the folder and the settings to the game, connects the
/// managers' save requests to SaveLoadManager, registers the scenes with `engine` and loads the
/// loading scene. Where the log goes stays the caller's
/// choice and is set before this.
void StartGame(Engine& engine, const GameStart& start);

}  // namespace vx
