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

    /// The bundled data folder (balance sheets, art): $VANTRIX_DATA when set, else `data` or
    /// `share/vantrix/data` beside the executable's folder, else the source tree's data folder.
    static std::filesystem::path BundledData();
};

}  // namespace vx
