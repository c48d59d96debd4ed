#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/automation/BalanceBot.h"

namespace vx {

/// One fight of a simulation: which game it belongs to (from 1), its number in that game (from 1)
/// and what the bot recorded.
struct SimulationRow {
    int game = 0;
    int fight = 0;
    BotPolicy policy = BotPolicy::NoVideos;
    FightRecord r;
};

/// What a whole simulation was asked for: the same for every shard of it, so shards can be
/// joined and checked against each other.
struct SimulationPlan {
    int games = 0;
    int fights = 0;  ///< per game
    uint32_t seed = 1;
    BotPolicy policy = BotPolicy::NoVideos;
    /// Where the sheets came from, as the designer named it ("bundled", a folder, an address).
    std::string sheetSource;
    int sheetKeys = 0;  ///< keys that source gave

    /// The seed of game `game` (from 1): the run's seed plus the game's index, whichever process
    /// plays it.
    uint32_t SeedOfGame(int game) const { return seed + static_cast<uint32_t>(game - 1); }
    bool operator==(const SimulationPlan&) const = default;
};

/// The table's column names, comma-separated.
std::string SimulationCsvHeader();
/// One row as a CSV line (no line end).
std::string SimulationCsvLine(const SimulationRow& row);
/// The row of a CSV line; nullopt when the line has other columns or a cell is not a number.
std::optional<SimulationRow> ParseSimulationCsvLine(std::string_view line);

/// The comment line that opens the table: "# vantrix simulation: G games x N fights, seed S,
/// policy P; sheets: SOURCE (K keys)".
std::string SimulationCommentLine(const SimulationPlan& plan);
/// The plan a comment line states; nullopt for any other line.
std::optional<SimulationPlan> ParseSimulationCommentLine(std::string_view line);

/// The whole table: the comment line, `shardLine` when not empty (a shard's own comment), the
/// header, then the rows in the order given.
std::string SimulationCsv(const SimulationPlan& plan, const std::vector<SimulationRow>& rows,
                          const std::string& shardLine = "");

/// A table read back: its plan and rows. `error` says what is wrong when the text is not one.
struct SimulationTable {
    SimulationPlan plan;
    std::vector<SimulationRow> rows;
};
std::optional<SimulationTable> ParseSimulationCsv(std::string_view text, std::string& error);

/// Joins the tables of a run's shards into the run's table: the same plan in each, every game
/// from 1 to plan.games in exactly one of them with all its fights. The rows come out in game
/// order. `error` names what does not fit.
std::optional<SimulationTable> JoinSimulationShards(const std::vector<SimulationTable>& shards,
                                                    const std::vector<std::string>& names,
                                                    std::string& error);

/// A level where games stalled: how many fights the games needed there.
struct StalledLevel {
    int globalLevel = 0;
    int chapter = 0;  ///< from 1
    int level = 0;    ///< from 1, within the chapter
    int games = 0;    ///< games that reached it
    int medianAttempts = 0;
    int worstAttempts = 0;
    int stuckGames = 0;  ///< games whose last fight was a loss there
};
/// Levels where the median game needed more than `attempts` fights, or where a game ended stuck.
std::vector<StalledLevel> FindStalledLevels(const std::vector<SimulationRow>& rows, int attempts = 3);
/// The stalls as a plain-text table (a line saying there are none when there are none).
std::string StalledLevelsText(const std::vector<StalledLevel>& stalls);

/// The one-paragraph summary of a run: fights, wins, the furthest level, gold at the end.
std::string SimulationSummary(const SimulationPlan& plan, const std::vector<SimulationRow>& rows);

}  // namespace vx
