#pragma once
#include <filesystem>
#include <string>

namespace vx {

/// Finds the game's typeface, DejaVu Sans (regular and bold), through the system's font
/// configuration, so the game draws with whatever file the distribution installs it as. When the
/// configuration knows no such family it answers with its closest match; only without any font
/// is the answer empty. Each answer is looked up once and then remembered, also across runs:
/// loading and reading the font configuration is the larger part of the first text's cost, so
/// its answers are kept in the user's cache folder (AnswerFile) and used while they hold.
class FontFinder {
public:
    static const std::string& Regular();
    static const std::string& Bold();
    /// Looks up both answers now, from any thread and without logging, so the first text does
    /// not wait for them (the window's start runs it beside the video start); Regular() and
    /// Bold() then answer at once and, on the game's thread, log what kept the font
    /// configuration from answering.
    static void FindEarly();
    /// The file the font configuration picks for a pattern such as "DejaVu Sans:bold", or "".
    static std::string Match(const std::string& pattern);
    /// Match's answer for `pattern` as kept in `answers`, when that file holds one that still
    /// holds: the font file is there and the file is newer than the font configuration and its
    /// caches (installing or removing fonts renews them). Otherwise Match's answer, written into
    /// `answers` (its own folder made when missing, not the ones above) for the next run; a file that cannot
    /// be written only means asking again next time. An empty `answers` path only asks Match.
    static std::string Find(const std::string& pattern, const std::filesystem::path& answers);
    /// $XDG_CACHE_HOME/vantrix/font-files, else $HOME/.cache/vantrix/font-files; empty (no file
    /// kept) without either, or when FONTCONFIG_FILE or FONTCONFIG_PATH chooses another
    /// configuration for this run.
    static std::filesystem::path AnswerFile();
};

}  // namespace vx
