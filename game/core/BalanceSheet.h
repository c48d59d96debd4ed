#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Types.h"

namespace vx {

/// How a balance sheet's rows turn into keys.
enum class SheetKind { KeyValue, Unit, GoldRange, ExperienceRange, PassivePerLevel, ActivePerLevel };

/// The nine sheets in download order.
struct SheetInfo {
    const char* constantName;  // LEVEL_BALANCE_URL, ...
    const char* fileName;      // bundled copy in data/balance
    SheetKind kind;
};
extern const std::array<SheetInfo, 9> BALANCE_SHEETS;

/// Parses a sheet number: leading and trailing white space allowed, "." as the decimal point
/// whatever the machine's number format. Not a number: anything else, including "nan", "inf"
/// and magnitudes of 2^31 or more.
std::optional<float> ParseSheetNumber(std::string_view cell);

/// Adds every key of one sheet's CSV text to `table`. Rows are split at line feeds, cells at
/// commas, no quoting. A malformed row (too few cells, a number that does not parse) and a key
/// already in the table are skipped with a warning naming `sheetName` (also added to `problems`
/// when given). Returns the keys added.
int ParseBalanceSheet(std::string_view text, SheetKind kind, BalanceTable& table, std::string_view sheetName,
                      std::vector<std::string>* problems = nullptr);

/// Reads the bundled sheets from `folder` into one table (the designers' defaults).
BalanceTable LoadBundledBalance(const std::string& folder);

}  // namespace vx
