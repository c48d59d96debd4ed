#pragma once
#include <filesystem>

#include "engine/core/SessionLocals.h"
#include "game/core/GameSettings.h"

namespace vx {

/// Where the current session's game keeps its files and which settings it was started with. Set
/// once by the start of the game (or a test) before the scenes are built; each session has its
/// own.
struct GameEnvironment {
    static std::filesystem::path& dataDir() { return Current().dataDir; }
    static GameSettings& settings() { return Current().settings; }

    static std::filesystem::path SaveFilePath() { return dataDir() / "SaveData.dat"; }

private:
    struct State {
        std::filesystem::path dataDir = ".";
        GameSettings settings;
    };
    static State& Current() { return SessionLocals::Current().Get<State>(); }
};

}  // namespace vx
