/*
 * Reads automation command text with plain string functions that keep no state. ParseSeconds and
 * ParseFrameCount put range limits on ParseNumber, while Matches picks its comparison by the type
 * of the state value.
 */
#include "game/automation/ProtocolWords.h"

#include <cmath>
#include <sstream>

namespace vx::protocol {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string RestAfterWords(const std::string& line, int count) {
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        // With no word left, pos is already npos; searching from there gives npos again, so a
        // short line returns empty.
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? "" : line.substr(pos);
}

bool ParseSeconds(const std::string& text, double& out) {
    return ParseNumber(text, out) && std::isfinite(out) && out >= 0 && out <= MAX_WAIT_SECONDS;
}

bool ParseFrameCount(const std::string& text, int& out) {
    return ParseNumber(text, out) && out >= 0 && out <= MAX_FRAMES;
}

bool Matches(const nlohmann::json& value, const std::string& expected) {
    if (value.is_string()) {
        std::string e = expected;
        // The size check keeps a lone quote from counting as both ends.
        if (e.size() >= 2 && e.front() == '"' && e.back() == '"') e = e.substr(1, e.size() - 2);
        return value.get<std::string>() == e;
    }
    if (value.is_number()) {
        double d = 0;
        return ParseNumber(expected, d) && std::fabs(value.get<double>() - d) < 1e-9;
    }
    // With exceptions off, bad JSON comes back as a discarded value.
    auto parsed = nlohmann::json::parse(expected, nullptr, false);
    return !parsed.is_discarded() && parsed == value;
}

}  // namespace vx::protocol
