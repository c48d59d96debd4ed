#pragma once
#include <string>
#include <vector>

#include "game/core/SaveData.h"

namespace vx {

/// The ranges a saved game's numbers can reach in play. A save that passes its checksum can still
/// hold numbers no game makes (edited by hand, or by a tool): they are held inside these ranges
/// when the save is loaded, so nothing wraps later (a level-up past the largest int, gold below 0).
struct SavedValueLimits {
    static constexpr int MAX_PLAYER_LEVEL = 10000;
    /// Levels won and passes through the chapter list; far beyond any real game.
    static constexpr int MAX_LEVEL_COUNT = 1000000;

    /// Holds the record's gold, player level, experience and level counters within their ranges;
    /// one warning text per value changed, naming it, what it was and what is used.
    static std::vector<std::string> Clamp(SaveData& data);
};

}  // namespace vx
