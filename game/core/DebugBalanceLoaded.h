#pragma once
#include <array>
#include <string>

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

/// Downloads the nine balance sheets one after the other at app start and merges them into one
/// table. Lives in the loading scene and survives into the game scene.
class DebugBalanceLoaded : public Singleton<DebugBalanceLoaded> {
public:
    BalanceTable data;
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
