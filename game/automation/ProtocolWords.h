#pragma once
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vx {

/// How the automation protocol reads its command lines: words, numbers, times and the values a
/// script compares the state with. Pure functions of the text, so any line is safe to give them.
namespace protocol {

constexpr int FRAMES_PER_SECOND = 60;
constexpr int MAX_WAIT_SECONDS = 24 * 3600;  // a day of game time is plenty for any script
constexpr int MAX_FRAMES = MAX_WAIT_SECONDS * FRAMES_PER_SECOND;

/// The line's words, split at blanks (spaces, tabs, and the other white space).
std::vector<std::string> Words(const std::string& line);

/// The line after its first `count` words, without the separating blanks; empty when the line
/// has no more.
std::string RestAfterWords(const std::string& line, int count);

/// The whole of `text` as a number of type T (no blanks, no trailing characters).
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

/// A wait in seconds: a finite number from 0 to MAX_WAIT_SECONDS ("nan" and "inf" parse as
/// doubles but are no length of time).
bool ParseSeconds(const std::string& text, double& out);

/// A frame count from 0 to MAX_FRAMES.
bool ParseFrameCount(const std::string& text, int& out);

/// Whether a state value equals the text a script wrote: numbers compare as numbers, strings
/// as written (quotes optional), anything else as JSON. Never throws.
bool Matches(const nlohmann::json& value, const std::string& expected);

}  // namespace protocol
}  // namespace vx
