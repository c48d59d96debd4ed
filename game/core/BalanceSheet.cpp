/*
 * Turns CSV balance sheets into one flat table of string keys and float values. LoadBundledBalance
 * walks the sheet list and feeds each file's text to ParseBalanceSheet, which splits it into rows
 * and cells, converts cells through ParseSheetNumber and names the keys according to the sheet's
 * kind. A row's keys are staged first and reach the table only when the row raised no problem. The
 * table is shared between sheets, so the first one to define a key wins.
 */
#include "game/core/BalanceSheet.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace vx {

// The position in this list is also the index of the sheet's address in DebugBalanceLoaded, so
// reordering entries here would pair a download with the wrong kind.
const std::array<SheetInfo, 9> BALANCE_SHEETS = {{
    {"LEVEL_BALANCE_URL", "level_balance.csv", SheetKind::KeyValue},
    {"ENTITY_FIGHTER_URL", "entity_fighter.csv", SheetKind::Unit},
    {"ENTITY_ARCHER_URL", "entity_archer.csv", SheetKind::Unit},
    {"GOLD_URL", "gold.csv", SheetKind::GoldRange},
    {"EXPERIENCE_URL", "experience.csv", SheetKind::ExperienceRange},
    {"PLAYER_LEVEL_URL", "player_level.csv", SheetKind::KeyValue},
    {"BUY_ENTITY_URL", "buy_entity.csv", SheetKind::KeyValue},
    {"SKILL_PASSIVE_URL", "skill_passive.csv", SheetKind::PassivePerLevel},
    {"SKILL_ACTIVE_URL", "skill_active.csv", SheetKind::ActivePerLevel},
}};

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Empty parts are kept: "a,,b" gives three parts and an empty string gives one, so the result has
// at least one element. The parts are views into `s` and must not outlive its text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, pos - start));
        start = pos + 1;
    }
}

}  // namespace

namespace {
// Every table value is read as an int somewhere; 2^31 is the first magnitude an int cannot hold.
constexpr float MAX_SHEET_MAGNITUDE = 2147483648.0f;
}  // namespace

std::optional<float> ParseSheetNumber(std::string_view cell) {
    cell = Trim(cell);
    // from_chars accepts a leading minus but not a plus, so "+5" has to lose its sign first.
    if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
    if (cell.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // Stopping before the end of the cell also counts as failure, otherwise "12abc" would be read
    // as 12.
    if (ec != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
    // "nan", "inf" and numbers no int can hold would reach gameplay as a health of INT_MIN or an
    // empty army: such a cell is as malformed as one that is not a number at all.
    if (!std::isfinite(value) || std::fabs(value) >= MAX_SHEET_MAGNITUDE) return std::nullopt;
    return value;
}

int ParseBalanceSheet(std::string_view text, SheetKind kind, BalanceTable& table, std::string_view sheetName,
                      std::vector<std::string>* problems) {
    auto warn = [problems](std::string message) {
        Log::Warning(message);
        if (problems) problems->push_back(std::move(message));
    };
    int added = 0;
    // Spreadsheet exports may start with a UTF-8 byte-order mark; it would glue itself to the
    // first key ("\xEF\xBB\xBFBASE HP") and that key would silently never be found.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    auto rows = Split(text, '\n');
    std::vector<std::pair<std::string, float>> pending;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string_view row = rows[r];
        const bool headerRow = r == 0;
        // Only these kinds carry a title row; in the other kinds the first row is parsed as data.
        if (headerRow &&
            (kind == SheetKind::Unit || kind == SheetKind::GoldRange || kind == SheetKind::ExperienceRange)) {
            continue;
        }
        if (Trim(row).empty()) continue;  // a blank line (often the last) carries nothing
        auto cells = Split(row, ',');
        pending.clear();
        std::string problem;
        // Leaves the reason for a failure in `problem`, which is what makes the code after the
        // switch reject the row.
        auto number = [&](size_t index) -> std::optional<float> {
            if (index >= cells.size()) {
                problem = fmt::format("expected at least {} cells", index + 1);
                return std::nullopt;
            }
            auto v = ParseSheetNumber(cells[index]);
            if (!v) problem = fmt::format("cell {} \"{}\" is not a number", index, Trim(cells[index]));
            return v;
        };
        std::string label(cells[0]);
        switch (kind) {
            case SheetKind::KeyValue:
                if (auto v = number(1)) pending.emplace_back(label, *v);
                break;
            case SheetKind::Unit:
            case SheetKind::GoldRange:
            case SheetKind::ExperienceRange: {
                auto a = number(1);
                // The second cell is tried only after the first parsed, so the warning names the
                // first bad cell.
                auto b = a ? number(2) : std::nullopt;
                if (!a || !b) break;
                if (kind == SheetKind::Unit) {
                    // A row "Knight1,100,20" becomes "Knight1Health" = 100 and "Knight1Damage" =
                    // 20. The label is used exactly as written, inner and outer spaces included.
                    pending.emplace_back(label + "Health", *a);
                    pending.emplace_back(label + "Damage", *b);
                } else {
                    const char* prefix = kind == SheetKind::GoldRange ? "Gold" : "Experience";
                    // In a gold sheet the row "3,10,20" becomes "Gold3Min" = 10 and "Gold3Max" =
                    // 20.
                    pending.emplace_back(prefix + label + "Min", *a);
                    pending.emplace_back(prefix + label + "Max", *b);
                }
                break;
            }
            case SheetKind::PassivePerLevel:
            case SheetKind::ActivePerLevel:
                for (size_t j = 1; j < cells.size(); ++j) {
                    // A row ends at its first empty cell: published sheets pad short rows
                    // with empty cells up to the longest one.
                    if (Trim(cells[j]).empty()) break;
                    auto v = number(j);
                    // A bad cell costs the whole row, including the values already staged from the
                    // cells before it.
                    if (!v) break;
                    // The column number is the key's suffix, counted from 1 because cell 0 is the
                    // label: "Power,5,7" gives "Power1" = 5 and "Power2" = 7.
                    pending.emplace_back(fmt::format("{}{}", label, j), *v);
                }
                if (pending.empty() && problem.empty()) problem = "no values";
                break;
        }
        if (!problem.empty()) {
            // Rows are reported from 1, with the header and blank lines counted, so the number
            // matches the line in the file.
            warn(fmt::format("Balance sheet {}: row {} skipped: {}", sheetName, r + 1, problem));
            continue;
        }
        for (auto& [key, value] : pending) {
            // emplace leaves an existing value alone. A duplicate drops just that key; the row's
            // other keys are still added.
            if (!table.emplace(key, value).second) {
                warn(fmt::format("Balance sheet {}: duplicate key \"{}\" skipped", sheetName, key));
                continue;
            }
            ++added;
        }
    }
    return added;
}

BalanceTable LoadBundledBalance(const std::string& folder) {
    BalanceTable table;
    for (const auto& sheet : BALANCE_SHEETS) {
        std::ifstream in(folder + "/" + sheet.fileName, std::ios::binary);
        if (!in) {
            Log::Warning(fmt::format("Bundled balance sheet missing: {}/{}", folder, sheet.fileName));
            continue;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        // The temporary string lives until the call returns, which is long enough because keys are
        // copied into the table as strings.
        ParseBalanceSheet(ss.str(), sheet.kind, table, sheet.constantName);
    }
    return table;
}

}  // namespace vx
