#include "engine/net/Json.h"

#include "engine/core/Log.h"

namespace vx {

std::optional<nlohmann::json> ParseJson(std::string_view text) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        // Answers from servers are untrusted; a broken one is reported and ignored.
        Log::Warning(std::string("Malformed JSON: ") + e.what());
        return std::nullopt;
    }
}

std::string DumpJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vx
