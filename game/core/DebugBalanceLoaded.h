#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

/// Downloads the nine balance sheets one after the other at app start (or reads them from a
/// designer's folder) and merges them into one table, then checks them against the bundled
/// sheets: every problem is a warning in the log, and the bundled values stay where a key is
/// missing or wrong. Lives in the loading scene and survives into the game scene.
class DebugBalanceLoaded : public Singleton<DebugBalanceLoaded> {
public:
    BalanceTable data;
    /// The warnings about the sheets that arrived (each names the sheet, the key and the value).
    std::vector<std::string> problems;
    /// A designer's folder to read the sheets from instead of downloading them; empty: download.
    std::string sheetsFolder;
    /// The sheet ids (the folder may name its files by them).
    std::array<std::string, 9> sheetIds;
    /// The bundled data folder, whose sheets the arrived ones are checked against.
    std::string bundledDataDir;
    bool isLoaded = false;
    bool correctConnection = true;
    /// The sheet addresses in download order: LEVEL_BALANCE_URL, ENTITY_FIGHTER_URL,
    /// ENTITY_ARCHER_URL, GOLD_URL, EXPERIENCE_URL, PLAYER_LEVEL_URL, BUY_ENTITY_URL,
    /// SKILL_PASSIVE_URL, SKILL_ACTIVE_URL.
    std::array<std::string, 9> sheetUrls;
    /// Real seconds the whole download may take; the sheets not in by then count as failed.
    double downloadTimeoutSeconds = 10;

    void Start() override;
    Routine LoadData();
};

}  // namespace vx
