#pragma once
#include <filesystem>
#include <string>

namespace vx {

/// Where the game keeps its files: the per-user data folder (save, preferences, log, cache) and
/// the read-only data shipped with the game.
class DataFolder {
public:
    /// The per-user data folder: `overrideDir` when non-empty (the --data-dir option), else
    /// $XDG_DATA_HOME/vantrix, else $HOME/.local/share/vantrix. Created if missing; a folder that
    /// cannot be created is logged as an error and still returned (later file opens fail softly).
    static std::filesystem::path Resolve(const std::string& overrideDir);
    /// Where Resolve("") puts the per-user data folder, without creating it.
    static std::filesystem::path DefaultUserData();

    /// The folder of the log: `dataDir` when --data-dir named one (everything stays together),
    /// else $XDG_STATE_HOME/vantrix, else $HOME/.local/state/vantrix. Created if missing, as
    /// Resolve does.
    static std::filesystem::path ResolveState(const std::string& overrideDir);
    /// Where ResolveState("") puts the log folder, without creating it.
    static std::filesystem::path DefaultState();

    /// The bundled data folder (balance sheets, art): $VANTRIX_DATA when set, else the installed
    /// data folder at its place relative to the executable (`../share/games/vantrix` beside
    /// `games/`), else `data` beside the executable (a build tree links it there). Nothing of
    /// the machine that built the game is baked in, so a moved installation reads its own data.
    static std::filesystem::path BundledData();
};

}  // namespace vx
