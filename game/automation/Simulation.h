#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "game/automation/BalanceBot.h"
#include "game/core/GameSettings.h"

namespace vx {

/// One playthrough of the balance simulator: a new game in its own scratch data folder, played
/// by the BalanceBot for a number of fights, with the soak invariants checked after each fight.
struct SimulationRun {
    int fights = 100;
    uint32_t seed = 1;
    /// The scratch data folder (save, preferences, log); the player's own is never touched.
    std::filesystem::path dataDir;
    /// Where the sheets come from (balanceBaseUrl empty: the bundled sheets only). The network
    /// counts as reachable whatever the machine says, so every machine plays the same game.
    GameSettings settings;
    BotPolicy policy = BotPolicy::NoVideos;
    /// Called after each fight, in order; the record's attempt counts the fights at its level.
    std::function<void(int index, const FightRecord&)> onFight;
};

struct SimulationResult {
    int fights = 0;             ///< fights played
    std::string problem;        ///< empty when every fight was played and every invariant held
    long residentGrowthKb = 0;  ///< resident memory after the run minus after the warm-up
};

/// Plays the run in this process. Not reentrant; one run per process at a time.
SimulationResult RunSimulation(const SimulationRun& run);

}  // namespace vx
