/*
 * Turns the attribution endpoint's raw text into a Response: DecodeAttributionText runs first, and
 * ParseAttributionAnswer reads its result.
 */
#include "game/services/AttributionAnswer.h"

#include "engine/net/Json.h"
#include "engine/net/Url.h"

namespace vx {

std::string DecodeAttributionText(std::string_view raw) {
    // Unescaping comes first so that quote entities which were themselves URL-escaped are found
    // too.
    const std::string unescaped = UrlUnescape(raw);
    constexpr std::string_view QUOT = "&quot;";
    std::string text;
    text.reserve(unescaped.size());
    for (size_t from = 0;;) {
        const size_t at = unescaped.find(QUOT, from);
        text.append(unescaped, from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) break;
        text.push_back('"');
        // Skips the whole entity, so replaced text is never scanned again.
        from = at + QUOT.size();
    }
    return text;
}

std::optional<Response> ParseAttributionAnswer(std::string_view decoded) {
    std::optional<nlohmann::json> json = ParseJson(decoded);
    if (!json || !json->is_object()) return std::nullopt;
    return Response{JsonField(*json, "message", ""), JsonField(*json, "status", 0)};
}

}  // namespace vx
