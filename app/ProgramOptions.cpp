/*
 * Finds the desktop's default settings file from the environment and lays a JSON settings file
 * over an existing GameSettings. The loader hands each field's current value to JsonField as the
 * fallback, so the caller's values serve as the defaults. The path finder does not check that the
 * file exists; the caller does that before loading.
 */
#include "app/ProgramOptions.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/Json.h"

namespace vx {

std::string DefaultSettingsFile() {
    // Relative folders in these variables are to be ignored, as the desktop's rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative value falls through to HOME: with XDG_CONFIG_HOME=conf and
    // HOME=/h the result is /h/.config/vantrix/settings.json.
    if (config && std::filesystem::path(config).is_absolute())
        return (std::filesystem::path(config) / "vantrix" / "settings.json").string();
    const char* home = std::getenv("HOME");
    if (home && std::filesystem::path(home).is_absolute())
        return (std::filesystem::path(home) / ".config" / "vantrix" / "settings.json").string();
    return "";
}

// Fields are written as they are read, so a failure at networkReachable leaves the earlier ones
// changed. A caller that wants to go on after a failure should load into a copy, as main does for
// the optional default file.
bool LoadSettingsFile(const std::string& path, GameSettings& settings, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read settings file " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto json = ParseJson(ss.str());
    if (!json || !json->is_object()) {
        error = "settings file " + path + " is not a JSON object";
        return false;
    }
    settings.balanceBaseUrl = JsonField(*json, "balanceBaseUrl", settings.balanceBaseUrl);
    // A list of any other length is ignored without an error. Within a list of nine, an entry that
    // is not a string keeps the current id, so null can hold a place.
    if (auto it = json->find("balanceSheetIds"); it != json->end() && it->is_array() && it->size() == 9) {
        for (size_t i = 0; i < 9; ++i) {
            if ((*it)[i].is_string()) settings.balanceSheetIds[i] = (*it)[i].get<std::string>();
        }
    }
    settings.attributionBaseUrl = JsonField(*json, "attributionBaseUrl", settings.attributionBaseUrl);
    settings.storeBaseUrl = JsonField(*json, "storeBaseUrl", settings.storeBaseUrl);
    settings.developerId = JsonField(*json, "developerId", settings.developerId);
    settings.packageId = JsonField(*json, "packageId", settings.packageId);
    settings.httpConnectTimeoutMs = JsonField(*json, "httpConnectTimeoutMs", settings.httpConnectTimeoutMs);
    settings.httpTotalTimeoutMs = JsonField(*json, "httpTotalTimeoutMs", settings.httpTotalTimeoutMs);
    settings.httpMaxBytes = JsonField(*json, "httpMaxBytes", settings.httpMaxBytes);
    // A negative time becomes 0; the 0L matches the field's long type, which std::max needs to
    // deduce one type.
    settings.balanceDownloadTimeoutMs =
        std::max(0L, JsonField(*json, "balanceDownloadTimeoutMs", settings.balanceDownloadTimeoutMs));
    settings.mediationAppKey = JsonField(*json, "mediationAppKey", settings.mediationAppKey);
    settings.houseAdsBaseUrl = JsonField(*json, "houseAdsBaseUrl", settings.houseAdsBaseUrl);
    settings.connectivityProbeUrl = JsonField(*json, "connectivityProbeUrl", settings.connectivityProbeUrl);
    settings.adLoadDelayMs = std::max(0L, JsonField(*json, "adLoadDelayMs", settings.adLoadDelayMs));
    settings.adFillRate = std::clamp(JsonField(*json, "adFillRate", settings.adFillRate), 0.0, 1.0);
    // Three states: true or false fixes the answer, "auto" empties the optional, and an absent key
    // leaves it alone. Unlike a bad sheet list, any other value fails the load.
    if (auto it = json->find("networkReachable"); it != json->end()) {
        if (it->is_boolean()) {
            settings.networkReachable = it->get<bool>();
        } else if (it->is_string() && it->get<std::string>() == "auto") {
            settings.networkReachable.reset();
        } else {
            error = "settings file " + path + ": networkReachable must be \"auto\", true or false";
            return false;
        }
    }
    settings.debugMode = JsonField(*json, "debugMode", settings.debugMode);
    settings.freeWheel = JsonField(*json, "freeWheel", settings.freeWheel);
    return true;
}

}  // namespace vx
