#include "app/ProgramOptions.h"

#include <fstream>
#include <sstream>

#include "engine/net/Json.h"

namespace vx {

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
    if (auto it = json->find("balanceSheetIds"); it != json->end() && it->is_array() && it->size() == 9) {
        for (size_t i = 0; i < 9; ++i) {
            if ((*it)[i].is_string()) settings.balanceSheetIds[i] = (*it)[i].get<std::string>();
        }
    }
    settings.httpConnectTimeoutMs = JsonField(*json, "httpConnectTimeoutMs", settings.httpConnectTimeoutMs);
    settings.httpTotalTimeoutMs = JsonField(*json, "httpTotalTimeoutMs", settings.httpTotalTimeoutMs);
    settings.httpMaxBytes = JsonField(*json, "httpMaxBytes", settings.httpMaxBytes);
    settings.debugMode = JsonField(*json, "debugMode", settings.debugMode);
    settings.freeWheel = JsonField(*json, "freeWheel", settings.freeWheel);
    return true;
}

}  // namespace vx
