#pragma once
#include <filesystem>

#include "game/core/GameSettings.h"

namespace vx {

/// Where the running game keeps its files and which settings it was started with. Set once by
/// the program (or the test harness) before the scenes are built.
struct GameEnvironment {
    static inline std::filesystem::path dataDir = ".";
    static inline GameSettings settings;

    static std::filesystem::path SaveFilePath() { return dataDir / "SaveData.dat"; }
};

}  // namespace vx
