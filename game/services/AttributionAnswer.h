#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vx {

/// The attribution endpoint's answer.
struct Response {
    std::string message;  // logged with the whole answer only
    int status = 0;       // 200: the report was recorded
};

/// The answer's text as the endpoint sends it made readable: URL-unescaped, then every "&quot;"
/// turned into a quote.
std::string DecodeAttributionText(std::string_view raw);

/// Reads decoded answer text. Nullopt when it is not a JSON object (logged by the JSON reader);
/// a missing or mistyped field keeps its default.
std::optional<Response> ParseAttributionAnswer(std::string_view decoded);

}  // namespace vx
