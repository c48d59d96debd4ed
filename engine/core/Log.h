#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class LogLevel { Info, Warning, Error };

/// The game's debug log: info, warning and error, to standard error and (once a data folder is
/// known) to a log file. The last lines are kept in memory for state dumps and tests. Writing a
/// line allocates nothing once the kept lines have grown to their usual length.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    /// Writes one line at `level` to every sink and to the kept lines.
    static void Write(LogLevel level, std::string_view message);

    /// Adds a file sink at `path` (appending). Safe to call more than once; the last call wins.
    /// False (and a warning) when the file cannot be opened.
    static bool OpenFile(const std::filesystem::path& path);
    /// Turns the standard-error sink on or off (tests keep it quiet).
    static void SetConsole(bool enabled);
    /// The last `count` lines, oldest first, each as "[level] message".
    static std::vector<std::string> Recent(size_t count = 20);
    /// Every message written since the last ClearRecent (the last few hundred), without level
    /// prefix, oldest first, for tests. Valid until the next line is written or cleared.
    static const std::vector<std::string>& Messages();
    /// Forgets the kept lines (Recent and Messages start empty).
    static void ClearRecent();
    /// "info", "warning" or "error".
    static const char* LevelName(LogLevel level);
    /// `text` made safe for one log line: control characters (line breaks included) and bytes
    /// that are not valid UTF-8 become "\xNN", so text from the network or from files can neither
    /// forge lines nor break a reader that expects UTF-8. Every message is written escaped.
    static std::string Escape(std::string_view text);
};

}  // namespace vx
