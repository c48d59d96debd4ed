#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/automation/BalanceBot.h"
#include "game/core/GameSettings.h"

namespace vx {

/// What `vantrix --simulate N` was asked for.
struct SimulateOptions {
    int fights = 0;  ///< per game
    int games = 8;
    uint32_t seed = 1;
    int jobs = 0;        ///< processes sharing the games; 0: one per core
    std::string outDir;  ///< where the table and the pictures go; empty: the current folder
    BotPolicy policy = BotPolicy::NoVideos;
    /// --shard K/M: only the K-th of M equal parts of the games (K from 1); 0/0: all of them.
    int shard = 0, shards = 0;
};

/// Plays `games` new games of `fights` fights each, headless, with the balance bot: game g (from
/// 1) with seed + g - 1 in a process of its own and a scratch data folder, at most `jobs` at a
/// time. The table therefore does not depend on `jobs` or the machine. Writes simulation.csv and
/// simulation.svg into the output folder, shows a progress line on a terminal's standard error
/// while it runs and prints the summary and the levels where games stalled. Returns the
/// program's exit status: 0, or 1 when a game got stuck or broke an invariant (said on standard
/// error), 2 when the output cannot be written.
/// A shard (--shard K/M) plays only its part of the games and writes only the table, with a
/// second comment line naming the shard; `vantrix --merge-simulation` joins the shards.
int RunSimulateCommand(const SimulateOptions& options, const GameSettings& settings);

/// `vantrix --merge-simulation OUT DIR...`: joins the tables of a run's shard folders into OUT's
/// simulation.csv, simulation.svg and simulation.png, the same as one run of all the games, and
/// prints its summary. 0, or 1 (said on standard error) when the shards do not make one whole
/// run, 2 when the output cannot be written.
int RunMergeSimulation(const std::string& outDir, const std::vector<std::string>& shardDirs);

}  // namespace vx
