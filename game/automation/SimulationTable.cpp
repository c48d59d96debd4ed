/*
 * Turns simulation rows and their plan into CSV text and back, joins shard tables into one, and
 * derives the stall report and the summary from rows. A table is a plan line, optional # comments,
 * the header and then the rows; writer and parser must agree on this, so they change together.
 * Chapter and level count from 0 in a FightRecord and from 1 in the text. The join works on parsed
 * tables and compares their plans before it merges rows. No state is kept between calls, and a
 * failed parse or join returns nullopt.
 */
#include "game/automation/SimulationTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>

namespace vx {
namespace {

// Must equal the number of names in SimulationCsvHeader and of cells in SimulationCsvLine;
// ParseSimulationCsvLine checks it before it indexes c[0] to c[18].
constexpr int COLUMNS = 19;

// The cells are views into `line`, so its text must outlive them. Empty cells are kept: "a,,b"
// gives three cells and an empty line gives one. Quotes have no meaning here, so a cell cannot
// hold a comma.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// True only when the number fills the whole cell: "12" passes, while "12x", " 12" and an empty
// cell fail. A value out of range for T fails too.
template <typename T>
bool ParseWhole(std::string_view cell, T& out) {
    auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), out);
    return ec == std::errc() && end == cell.data() + cell.size();
}

// Takes a copy because it sorts. An even count gives the lower of the two middle values, so the
// result is a count that occurred: for {1, 2, 5, 9} the index is (4 - 1) / 2 = 1 and the median 2.
int Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 2];
}

}  // namespace

// ParseSimulationCsv compares the header with this text exactly, so a renamed or moved column
// makes tables already written unreadable.
std::string SimulationCsvHeader() {
    return "game,fight,chapter,level,loop,global_level,attempt,win,gold_before,gold_after,gold_earned,next_"
           "price,army_power,enemy_power,board_units,player_level,skills,fight_seconds,policy";
}

// The arguments follow the header's column order. fight_seconds keeps two decimals, so 12.3456 is
// written as 12.35 and a row read back can differ there.
std::string SimulationCsvLine(const SimulationRow& row) {
    const FightRecord& r = row.r;
    return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{:.2f},{}", row.game, row.fight,
                       r.chapter + 1, r.level + 1, r.loop, r.globalLevel, r.attempt, r.win ? 1 : 0,
                       r.goldBefore, r.goldAfter, r.goldEarned(), r.nextPrice, r.armyPower, r.enemyPower,
                       r.boardUnits, r.playerLevel, r.skills, r.fightSeconds, ToString(row.policy));
}

std::optional<SimulationRow> ParseSimulationCsvLine(std::string_view line) {
    // With CRLF line ends the \r would otherwise stay on the last cell, the policy.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto c = SplitCells(line);
    if (c.size() != COLUMNS) return std::nullopt;
    SimulationRow row;
    FightRecord& r = row.r;
    int win = 0, earned = 0;
    // The && chain stops at the first bad cell and leaves the row half filled, which is why it is
    // only returned after the check below.
    const bool ok = ParseWhole(c[0], row.game) && ParseWhole(c[1], row.fight) &&
                    ParseWhole(c[2], r.chapter) && ParseWhole(c[3], r.level) && ParseWhole(c[4], r.loop) &&
                    ParseWhole(c[5], r.globalLevel) && ParseWhole(c[6], r.attempt) && ParseWhole(c[7], win) &&
                    ParseWhole(c[8], r.goldBefore) && ParseWhole(c[9], r.goldAfter) &&
                    ParseWhole(c[10], earned) && ParseWhole(c[11], r.nextPrice) &&
                    ParseWhole(c[12], r.armyPower) && ParseWhole(c[13], r.enemyPower) &&
                    ParseWhole(c[14], r.boardUnits) && ParseWhole(c[15], r.playerLevel) &&
                    ParseWhole(c[16], r.skills) && ParseWhole(c[17], r.fightSeconds);
    const auto policy = ParseBotPolicy(c[18]);
    // gold_earned is not stored but tested against the two balances: 100 before and 130 after
    // require 30. This catches a row whose gold cells were edited separately.
    if (!ok || !policy || (win != 0 && win != 1) || earned != r.goldAfter - r.goldBefore) return std::nullopt;
    r.chapter -= 1;
    r.level -= 1;
    r.win = win == 1;
    row.policy = *policy;
    return row;
}

// ParseSimulationCommentLine searches for these exact separators, spaces included, so a change of
// wording here must be made there too.
std::string SimulationCommentLine(const SimulationPlan& plan) {
    return fmt::format("# vantrix simulation: {} games x {} fights, seed {}, policy {}; sheets: {} ({} keys)",
                       plan.games, plan.fights, plan.seed, ToString(plan.policy), plan.sheetSource,
                       plan.sheetKeys);
}

std::optional<SimulationPlan> ParseSimulationCommentLine(std::string_view line) {
    constexpr std::string_view HEAD = "# vantrix simulation: ";
    if (!line.starts_with(HEAD)) return std::nullopt;
    line.remove_prefix(HEAD.size());
    SimulationPlan plan;
    // "G games x N fights, seed S, policy P; sheets: SOURCE (K keys)"; the source may hold any
    // text, so it is what lies between "; sheets: " and the last " (".
    const size_t sheets = line.find("; sheets: ");
    const size_t keys = line.rfind(" (");
    if (sheets == std::string_view::npos || keys == std::string_view::npos || keys < sheets)
        return std::nullopt;
    std::string_view head = line.substr(0, sheets);
    // 10 is the length of "; sheets: ".
    plan.sheetSource = std::string(line.substr(sheets + 10, keys - sheets - 10));
    std::string_view tail = line.substr(keys + 2);
    if (!tail.ends_with(" keys)")) return std::nullopt;
    // 6 is the length of " keys)", so "240 keys)" leaves "240" to parse.
    if (!ParseWhole(tail.substr(0, tail.size() - 6), plan.sheetKeys)) return std::nullopt;
    // Reads the number before `word` and cuts both off the front of head, so the calls must follow
    // the order of the text. From "8 games x 50 fights, seed 7, policy P" the first call takes 8
    // and leaves "50 fights, seed 7, policy P".
    auto take = [&head](std::string_view word, auto& out) {
        const size_t end = head.find(word);
        if (end == std::string_view::npos || !ParseWhole(head.substr(0, end), out)) return false;
        head.remove_prefix(end + word.size());
        return true;
    };
    if (!take(" games x ", plan.games) || !take(" fights, seed ", plan.fights) ||
        !take(", policy ", plan.seed))
        return std::nullopt;
    // After the three takes head holds nothing but the policy's name.
    const auto policy = ParseBotPolicy(head);
    if (!policy) return std::nullopt;
    plan.policy = *policy;
    return plan;
}

// A `shardLine` must start with # and hold no line break, or ParseSimulationCsv takes it for a
// wrong header.
std::string SimulationCsv(const SimulationPlan& plan, const std::vector<SimulationRow>& rows,
                          const std::string& shardLine) {
    std::string text = SimulationCommentLine(plan) + "\n";
    if (!shardLine.empty()) text += shardLine + "\n";
    text += SimulationCsvHeader() + "\n";
    for (const SimulationRow& row : rows) {
        text += SimulationCsvLine(row);
        text += '\n';
    }
    return text;
}

std::optional<SimulationTable> ParseSimulationCsv(std::string_view text, std::string& error) {
    SimulationTable table;
    size_t lineNumber = 0;
    bool plan = false, header = false;
    // Each pass cuts one line off the front. A last line without a line end is still read, and a
    // final line end adds no empty line.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The plan must be on the very first line; a blank line or another comment before it is an
        // error.
        if (!plan) {
            auto p = ParseSimulationCommentLine(line);
            if (!p) {
                error = "line 1 is not a simulation's comment line";
                return std::nullopt;
            }
            table.plan = *p;
            plan = true;
        } else if (line.starts_with("#")) {
            continue;  // further comments (a shard's own line)
        } else if (!header) {
            // Blank lines are skipped only after the header; one before it fails here.
            if (line != SimulationCsvHeader()) {
                error = fmt::format("line {} is not the simulation table's header", lineNumber);
                return std::nullopt;
            }
            header = true;
        } else if (!line.empty()) {
            auto row = ParseSimulationCsvLine(line);
            if (!row) {
                error = fmt::format("line {} is not a row of the simulation table", lineNumber);
                return std::nullopt;
            }
            table.rows.push_back(*row);
        }
    }
    // Empty text also ends up here, since the loop never ran.
    if (!header) {
        error = "the table has no header";
        return std::nullopt;
    }
    return table;
}

std::optional<SimulationTable> JoinSimulationShards(const std::vector<SimulationTable>& shards,
                                                    const std::vector<std::string>& names,
                                                    std::string& error) {
    if (shards.empty()) {
        error = "no shard to join";
        return std::nullopt;
    }
    SimulationTable joined;
    // The first shard's plan is the reference; a difference in any field, the sheet source and key
    // count included, rejects the join.
    joined.plan = shards.front().plan;
    std::map<int, size_t> shardOfGame;
    std::map<int, std::vector<SimulationRow>> gameRows;
    for (size_t i = 0; i < shards.size(); ++i) {
        const std::string& name = i < names.size() ? names[i] : fmt::format("shard {}", i + 1);
        if (!(shards[i].plan == joined.plan)) {
            error = fmt::format("{} is from another run: \"{}\", not \"{}\"", name,
                                SimulationCommentLine(shards[i].plan), SimulationCommentLine(joined.plan));
            return std::nullopt;
        }
        for (const SimulationRow& row : shards[i].rows) {
            // emplace keeps the shard that first showed the game. Later rows of that game from the
            // same shard find their own index and pass; a row from another shard is a conflict.
            auto [it, fresh] = shardOfGame.emplace(row.game, i);
            if (!fresh && it->second != i) {
                const std::string& other = it->second < names.size() ? names[it->second] : "another shard";
                error = fmt::format("game {} is in both {} and {}", row.game, other, name);
                return std::nullopt;
            }
            gameRows[row.game].push_back(row);
        }
    }
    // Walking the game numbers puts the rows in game order whatever the order of the shards.
    // Within a game they keep the order of their shard.
    for (int game = 1; game <= joined.plan.games; ++game) {
        const auto it = gameRows.find(game);
        const size_t fights = it == gameRows.end() ? 0 : it->second.size();
        if (fights != static_cast<size_t>(joined.plan.fights)) {
            error = fights == 0
                        ? fmt::format("game {} is in none of the shards", game)
                        : fmt::format("game {} has {} of its {} fights", game, fights, joined.plan.fights);
            return std::nullopt;
        }
        joined.rows.insert(joined.rows.end(), it->second.begin(), it->second.end());
    }
    // Games 1 to plan.games are all present by now, so a larger map means a number outside that
    // range, such as game 9 in a run of 8.
    if (gameRows.size() != static_cast<size_t>(joined.plan.games)) {
        error = fmt::format("the shards hold games beyond the run's {}", joined.plan.games);
        return std::nullopt;
    }
    return joined;
}

// Rows must be in playing order within each game, because the last row seen for a game counts as
// its end. The pointers in lastOfGame point into `rows`.
std::vector<StalledLevel> FindStalledLevels(const std::vector<SimulationRow>& rows, int attempts) {
    struct Seen {
        int chapter = 0, level = 0;
        std::map<int, int> fightsOfGame;  // game -> fights at this level
        int stuck = 0;
    };
    std::map<int, Seen> levels;
    std::map<int, const SimulationRow*> lastOfGame;
    for (const SimulationRow& row : rows) {
        Seen& seen = levels[row.r.globalLevel];
        seen.chapter = row.r.chapter + 1;
        seen.level = row.r.level + 1;
        ++seen.fightsOfGame[row.game];
        lastOfGame[row.game] = &row;
    }
    for (const auto& [game, last] : lastOfGame) {
        // The level already has an entry from the first loop, so this adds no level without
        // fights, and `counts` below is never empty.
        if (!last->r.win) ++levels[last->r.globalLevel].stuck;
    }
    std::vector<StalledLevel> stalls;
    for (const auto& [global, seen] : levels) {
        std::vector<int> counts;
        for (const auto& [game, count] : seen.fightsOfGame) counts.push_back(count);
        StalledLevel s;
        s.globalLevel = global;
        s.chapter = seen.chapter;
        s.level = seen.level;
        s.games = static_cast<int>(counts.size());
        s.medianAttempts = Median(counts);
        s.worstAttempts = *std::max_element(counts.begin(), counts.end());
        s.stuckGames = seen.stuck;
        // With `attempts` at 3, a median of 3 is not a stall but 4 is. One stuck game lists the
        // level whatever its median.
        if (s.medianAttempts > attempts || s.stuckGames > 0) stalls.push_back(s);
    }
    return stalls;
}

std::string StalledLevelsText(const std::vector<StalledLevel>& stalls) {
    if (stalls.empty()) return "no level where games stalled\n";
    std::string text =
        "levels where games stalled:\n  level  chapter.level  games  attempts (median, worst)  ended there\n";
    for (const StalledLevel& s : stalls) {
        // The widths match the heading's columns. The pairs are formatted first so that each is
        // padded as one cell.
        text += fmt::format("  {:>5}  {:>13}  {:>5}  {:>24}  {:>11}\n", s.globalLevel,
                            fmt::format("{}.{}", s.chapter, s.level), s.games,
                            fmt::format("{}, {}", s.medianAttempts, s.worstAttempts), s.stuckGames);
    }
    return text;
}

std::string SimulationSummary(const SimulationPlan& plan, const std::vector<SimulationRow>& rows) {
    int wins = 0;
    const SimulationRow* furthest = nullptr;
    std::map<int, const SimulationRow*> lastOfGame;
    for (const SimulationRow& row : rows) {
        wins += row.r.win ? 1 : 0;
        // Strictly greater, so the first fight at the highest level supplies the chapter and loop
        // shown.
        if (!furthest || row.r.globalLevel > furthest->r.globalLevel) furthest = &row;
        lastOfGame[row.game] = &row;
    }
    long long gold = 0;
    // Only each game's last row counts, as goldAfter is a balance and not an income. The average
    // below drops its fraction.
    for (const auto& [game, last] : lastOfGame) gold += last->r.goldAfter;
    const size_t played = rows.size();
    return fmt::format(
        "simulated {} games x {} fights (seed {}, policy {}; sheets: {}, {} keys): {} fights, {} won "
        "({:.0f}%); "
        "furthest chapter {} level {} (level {} of the game, loop {}); gold at the end {} on average",
        plan.games, plan.fights, plan.seed, ToString(plan.policy), plan.sheetSource, plan.sheetKeys, played,
        wins, played ? 100.0 * wins / static_cast<double>(played) : 0.0,
        furthest ? furthest->r.chapter + 1 : 0, furthest ? furthest->r.level + 1 : 0,
        furthest ? furthest->r.globalLevel : 0, furthest ? furthest->r.loop : 0,
        lastOfGame.empty() ? 0 : gold / static_cast<long long>(lastOfGame.size()));
}

}  // namespace vx
