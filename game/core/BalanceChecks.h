#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Types.h"

namespace vx {

/// The shortest cooldown a skill may be left with by any reduction: a reduction as long as the
/// cooldown would leave the skill never ready again.
inline constexpr float MIN_EFFECTIVE_COOLDOWN = 1.0f;

/// The nine balance sheets as one source gave them (a download, a designer's folder, the bundled
/// copy), and what was wrong with them. A sheet that did not arrive is absent. Each problem names
/// the sheet, the key and the value; the game warns about each one, the simulator refuses to run
/// on a source that has any.
struct BalanceSource {
    std::string name;  ///< "bundled", the folder or the address, as the designer named it
    std::array<std::optional<BalanceTable>, 9> sheets;
    std::vector<std::string> problems;

    /// Keys the source gave, over all its sheets.
    int Keys() const;
    /// All its sheets' keys in one table (the first sheet giving a key wins).
    BalanceTable Merged() const;
    /// Records a problem and logs it as a warning.
    void Problem(std::string text);
};

/// Parses one sheet's text as sheet `index` of the source: malformed rows, repeated keys and
/// values out of their key's range are left out, each a problem of the source.
void AddBalanceSheet(BalanceSource& source, size_t index, std::string_view text);

/// The path of sheet `index` in a designer's folder: its bundled file name (level_balance.csv,
/// ...), else its sheet id, with or without ".csv"; empty when none is there.
std::string FindSheetInFolder(const std::string& folder, size_t index, const std::string& sheetId);

/// Reads the nine sheets from a folder (see FindSheetInFolder); a sheet not there is a problem.
BalanceSource LoadBalanceFolder(const std::string& folder, const std::array<std::string, 9>& sheetIds);

/// The checks no single key can make, over what the source gave on top of the bundled values:
/// a key the game reads nowhere; a key the game needs that none of the source's sheets gives,
/// although the sheet it belongs to came (the bundled value stays); an active skill's cooldown
/// that a reduction would take below MIN_EFFECTIVE_COOLDOWN. Each adds a problem.
void CheckBalanceSource(BalanceSource& source, const BalanceTable& bundled);

/// Empty when the bundled data folder `dataDir` holds the nine sheets (in balance/); otherwise
/// one line saying what is missing.
std::string BundledBalanceProblem(const std::string& dataDir);

}  // namespace vx
