/*
 * Gathers balance sheets from a folder into a BalanceSource and collects what is wrong with them
 * instead of stopping at the first fault. LoadBalanceFolder locates and reads each sheet, then
 * hands its text to AddBalanceSheet, which parses it and drops values out of range.
 * CheckBalanceSource compares the stored sheets with the bundled table, so it has to run after
 * they are loaded. Findings gather in the source's problems list, while a sheet that could not be
 * read stays absent. BundledBalanceProblem stands apart and only looks for the bundled files.
 */
#include "game/core/BalanceChecks.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/core/BalanceKeys.h"
#include "game/core/BalanceRanges.h"
#include "game/core/BalanceSheet.h"

namespace vx {
namespace {

// Positions in BALANCE_SHEETS and in BalanceSource::sheets; they must agree with PASSIVE and
// ACTIVE in BalanceKeys.cpp, which SheetOf returns.
constexpr size_t PASSIVE_SHEET = 7;
constexpr size_t ACTIVE_SHEET = 8;

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return !in.bad();
}

// The error_code overload reports a failed lookup through ec instead of throwing, so a missing
// path simply gives false.
bool IsPlainFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// A key given by two sheets counts twice here, though Merged() holds it once.
int BalanceSource::Keys() const {
    int keys = 0;
    for (const auto& sheet : sheets) keys += sheet ? static_cast<int>(sheet->size()) : 0;
    return keys;
}

BalanceTable BalanceSource::Merged() const {
    BalanceTable all;
    for (const auto& sheet : sheets) {
        // insert leaves a key that is already there alone, which is what lets the earlier sheet
        // win.
        if (sheet) all.insert(sheet->begin(), sheet->end());
    }
    return all;
}

void BalanceSource::Problem(std::string text) {
    // Logged before the move, which may leave text empty.
    Log::Warning(text);
    problems.push_back(std::move(text));
}

// The index must be below the number of sheets. The sheet is stored even when no row survived, so
// it still counts as arrived and CheckBalanceSource reports the keys it lacks.
void AddBalanceSheet(BalanceSource& source, size_t index, std::string_view text) {
    const char* sheetName = BALANCE_SHEETS[index].constantName;
    BalanceTable sheet;
    ParseBalanceSheet(text, BALANCE_SHEETS[index].kind, sheet, sheetName, &source.problems);
    DropOutOfRangeBalance(sheet, sheetName, &source.problems);
    source.sheets[index] = std::move(sheet);
}

std::string FindSheetInFolder(const std::string& folder, size_t index, const std::string& sheetId) {
    const std::filesystem::path dir(folder);
    for (const std::string& name : {std::string(BALANCE_SHEETS[index].fileName), sheetId + ".csv", sheetId}) {
        if (name.empty()) continue;
        const std::string path = (dir / name).string();
        if (IsPlainFile(path)) return path;
    }
    return "";
}

BalanceSource LoadBalanceFolder(const std::string& folder, const std::array<std::string, 9>& sheetIds) {
    BalanceSource source;
    source.name = folder;
    for (size_t i = 0; i < BALANCE_SHEETS.size(); ++i) {
        const char* sheetName = BALANCE_SHEETS[i].constantName;
        const std::string path = FindSheetInFolder(folder, i, sheetIds[i]);
        std::string text;
        if (path.empty()) {
            // After either failure the sheet stays nullopt and the loop goes on, so one load
            // reports every sheet that is absent or unreadable.
            source.Problem(fmt::format("Balance sheet {} not found in {} (looked for {}, {}.csv and {})",
                                       sheetName, folder, BALANCE_SHEETS[i].fileName, sheetIds[i],
                                       sheetIds[i]));
        } else if (!ReadFile(path, text)) {
            source.Problem(fmt::format("Balance sheet {} cannot be read from {}", sheetName, path));
        } else {
            AddBalanceSheet(source, i, text);
        }
    }
    return source;
}

void CheckBalanceSource(BalanceSource& source, const BalanceTable& bundled) {
    const BalanceTable given = source.Merged();
    for (size_t i = 0; i < source.sheets.size(); ++i) {
        if (!source.sheets[i]) continue;
        for (const auto& [key, value] : *source.sheets[i]) {
            // Only recognition counts here: the sheet SheetOf answers is not compared with i, so a
            // known key placed in another sheet passes.
            if (BalanceKeys::SheetOf(key)) continue;
            source.Problem(fmt::format("Balance sheet {}: unknown key \"{}\" = {} is read by nothing",
                                       BALANCE_SHEETS[i].constantName, key, value));
        }
    }
    for (const std::string& key : BalanceKeys::Needed()) {
        // Needed() holds just fixed names and level 1 skill keys, all of which SheetOf recognises,
        // so the optional has a value. An absent home sheet is skipped, as its absence would
        // otherwise be repeated for each of its keys.
        const size_t home = *BalanceKeys::SheetOf(key);
        if (!source.sheets[home] || given.count(key)) continue;
        const auto kept = bundled.find(key);
        source.Problem(
            fmt::format("Balance sheet {} gives no \"{}\"; {}", BALANCE_SHEETS[home].constantName, key,
                        kept == bundled.end() ? std::string("the game's built-in value is kept")
                                              : fmt::format("the bundled value {} is kept", kept->second)));
    }

    // What the game will play: the source's values over the bundled ones; a skill's levels come
    // all from the source when it gives the first one (the skills take a whole row or nothing).
    BalanceTable played = given;
    played.insert(bundled.begin(), bundled.end());
    const BalanceTable& reductions = given.count("COOLDOWN REDUCTION1") ? given : bundled;
    // Without the reduction passive the skills still lose one second (the passive's multiplier
    // answers 1); with it, the level's value.
    std::string longestKey;
    // Starting at 1 with a strict comparison leaves longestKey empty unless some level takes more
    // than one second. Levels 0.5, 2 and 3 end with longest = 3 and "COOLDOWN REDUCTION3"; the
    // search stops at the first level missing from the table.
    float longest = 1.0f;
    for (int level = 1;; ++level) {
        const std::string key = fmt::format("COOLDOWN REDUCTION{}", level);
        const auto it = reductions.find(key);
        if (it == reductions.end()) break;
        if (it->second > longest) {
            longest = it->second;
            longestKey = key;
        }
    }
    for (const std::string& key : BalanceKeys::Needed()) {
        if (!key.ends_with(" COOLDOWN1")) continue;
        const auto cooldown = played.find(key);
        // The worst case is tested, the longest reduction against the level 1 cooldown. With
        // longest = 3, a cooldown of 4 leaves exactly 1 and passes, while 3.5 leaves 0.5 and is a
        // problem.
        if (cooldown == played.end() || cooldown->second - longest >= MIN_EFFECTIVE_COOLDOWN) continue;
        // These two flags decide which sheet the message names. When both values come from the
        // source, the reduction is named, since that branch is tested first.
        const bool reductionGiven = !longestKey.empty() && source.sheets[PASSIVE_SHEET] &&
                                    source.sheets[PASSIVE_SHEET]->count(longestKey);
        const bool cooldownGiven = source.sheets[ACTIVE_SHEET] && source.sheets[ACTIVE_SHEET]->count(key);
        if (!reductionGiven && !cooldownGiven) continue;  // both bundled: the bundled copy's own check
        const std::string reduction =
            longestKey.empty() ? std::string("the 1 s every skill loses without the reduction passive")
                               : fmt::format("\"{}\" = {}", longestKey, longest);
        if (reductionGiven) {
            source.Problem(
                fmt::format("Balance sheet {}: \"{}\" = {} takes \"{}\" = {} below {} s; the skill waits {} "
                            "s at the least",
                            BALANCE_SHEETS[PASSIVE_SHEET].constantName, longestKey, longest, key,
                            cooldown->second, MIN_EFFECTIVE_COOLDOWN, MIN_EFFECTIVE_COOLDOWN));
        } else {
            source.Problem(fmt::format(
                "Balance sheet {}: \"{}\" = {} falls below {} s with {}; the skill waits {} s at the least",
                BALANCE_SHEETS[ACTIVE_SHEET].constantName, key, cooldown->second, MIN_EFFECTIVE_COOLDOWN,
                reduction, MIN_EFFECTIVE_COOLDOWN));
        }
    }
}

std::string BundledBalanceProblem(const std::string& dataDir) {
    std::vector<std::string> missing;
    for (const SheetInfo& sheet : BALANCE_SHEETS) {
        const std::string path = (std::filesystem::path(dataDir) / "balance" / sheet.fileName).string();
        if (!IsPlainFile(path)) missing.push_back(std::string("balance/") + sheet.fileName);
    }
    if (missing.empty()) return "";
    // With no sheet found at all, one message about the folder replaces a list of every file name.
    if (missing.size() == BALANCE_SHEETS.size())
        return fmt::format("the bundled data folder {} is missing (no balance sheets there)", dataDir);
    return fmt::format("the bundled data folder {} lacks {}", dataDir, fmt::join(missing, ", "));
}

}  // namespace vx
