#pragma once
#include <cstdint>
#include <string>

#include "game/core/GameSettings.h"

namespace vx {

/// What `vantrix --simulate N` was asked for.
struct SimulateOptions {
    int fights = 0;
    uint32_t seed = 1;
    int jobs = 0;        ///< processes; 0: one per core
    std::string outDir;  ///< where simulation.csv and simulation.svg go; empty: the current folder
};

/// Plays `fights` fights headless with the balance bot, spread over `jobs` processes (each a new
/// game with its own seed and scratch data folder), writes simulation.csv and simulation.svg into
/// the output folder, shows a progress line on standard error while it runs and prints a
/// one-line summary. Returns the program's exit status: 0, or 1 when a run got stuck or broke an
/// invariant (said on standard error).
int RunSimulateCommand(const SimulateOptions& options, const GameSettings& settings);

}  // namespace vx
