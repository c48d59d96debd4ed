#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameSettings.h"

namespace vx {

/// What the command line asked for.
struct ProgramOptions {
    bool headless = false;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string configFile;
    std::string balanceUrl;
    std::string sheetsDir;
    std::string scriptFile;
    bool control = false;
    /// --simulate N: play N fights a game with the balance bot instead of running the game.
    int simulate = 0;
    int games = 8;
    std::string policy = "no-videos";
    std::string outDir;
    int jobs = 0;
    /// --gallery DIR: write the art sheet into DIR instead of running the game.
    std::string galleryDir;
    /// --shard K/M: play the K-th of M equal parts of the games.
    std::string shard;
    int shardIndex = 0, shardCount = 0;
    /// --merge-simulation OUT DIR...: join shard folders into one table and picture.
    std::string mergeOut;
    std::vector<std::string> mergeDirs;
};

/// Reads a settings file (JSON) into `settings`; keys that are absent keep their values.
/// Returns false with a message when the file cannot be read or is malformed.
/// The desktop's place for the settings when no --config is given:
/// $XDG_CONFIG_HOME/vantrix/settings.json, else $HOME/.config/vantrix/settings.json; empty when
/// neither variable gives an absolute folder.
std::string DefaultSettingsFile();

bool LoadSettingsFile(const std::string& path, GameSettings& settings, std::string& error);

}  // namespace vx
