#pragma once
#include <array>
#include <string>

namespace vx {

/// Settings that say where the game talks to and where its files are. Shipped defaults point
/// at no server: every download fails fast and the game runs on its bundled values.
struct GameSettings {
    /// Base address of the published balance document; sheets are fetched from
    /// base + "/pub?gid=" + id + "&single=true&output=csv".
    std::string balanceBaseUrl;
    /// Sheet ids in download order (level, fighter, archer, gold, experience, player level,
    /// buy, passive skills, active skills).
    std::array<std::string, 9> balanceSheetIds{"0", "1", "2", "3", "4", "5", "6", "7", "8"};
    long httpConnectTimeoutMs = 3000;
    long httpTotalTimeoutMs = 10000;
    long httpMaxBytes = 4 * 1024 * 1024;
    /// Folder of the bundled data (balance sheets, art).
    std::string bundledDataDir;
    /// The app's version string, shown as "v" + version.
    std::string version;
    bool debugMode = false;
    bool freeWheel = false;

    /// The address of one sheet.
    std::string SheetUrl(size_t index) const {
        return balanceBaseUrl + "/pub?gid=" + balanceSheetIds[index] + "&single=true&output=csv";
    }
};

}  // namespace vx
