#pragma once
#include <array>
#include <optional>
#include <string>

namespace vx {

/// Settings that say where the game talks to and where its files are. Shipped defaults point
/// at no server: every download fails fast and the game runs on its bundled values.
struct GameSettings {
    /// Base address of the published balance document; sheets are fetched from
    /// base + "/pub?gid=" + id + "&single=true&output=csv".
    std::string balanceBaseUrl;
    /// A designer's folder holding the nine sheets (by their bundled file names or their ids);
    /// when set, the sheets are read from it instead of downloaded.
    std::string balanceSheetsDir;
    /// Sheet ids in download order (level, fighter, archer, gold, experience, player level,
    /// buy, passive skills, active skills).
    std::array<std::string, 9> balanceSheetIds{"0", "1", "2", "3", "4", "5", "6", "7", "8"};
    /// Base address (scheme and host) of the install-attribution endpoint.
    std::string attributionBaseUrl;
    /// Base address of the app store; its pages are base + "/store/apps/details?id=" + package
    /// and base + "/store/apps/dev?id=" + developer id.
    std::string storeBaseUrl;
    /// The maker's id in the store.
    std::string developerId;
    /// The app's package identifier; empty keeps the built-in one.
    std::string packageId;
    long httpConnectTimeoutMs = 3000;
    long httpTotalTimeoutMs = 10000;
    long httpMaxBytes = 4 * 1024 * 1024;
    /// The whole balance download's limit: sheets not in by then count as failed and the game
    /// goes on with the bundled values (a silent server must not hold the loading screen).
    long balanceDownloadTimeoutMs = 10000;
    /// Folder of the bundled data (balance sheets, art).
    std::string bundledDataDir;
    /// The app's version string, shown as "v" + version.
    std::string version;
    /// The ad service's app key.
    std::string mediationAppKey;
    /// Scheme and host of the house-ad server; empty: no server, house ads stay off.
    std::string houseAdsBaseUrl;
    /// Address the connectivity probe fetches while the system reports no network; empty: none.
    std::string connectivityProbeUrl;
    /// The simulated ad network: how long a load takes, and the share of loads that fill (0..1).
    long adLoadDelayMs = 1000;
    double adFillRate = 1.0;
    /// The network's reachability: nullopt asks the system, true or false fixes the answer.
    std::optional<bool> networkReachable;
    bool debugMode = false;
    bool freeWheel = false;

    /// The address of one sheet.
    std::string SheetUrl(size_t index) const {
        return balanceBaseUrl + "/pub?gid=" + balanceSheetIds[index] + "&single=true&output=csv";
    }
};

}  // namespace vx
