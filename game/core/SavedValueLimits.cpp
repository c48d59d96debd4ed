/*
 * Clamps five numbers of a loaded record in place and reports each change as text; a record
 * already within range comes back unchanged with an empty list.
 */
#include "game/core/SavedValueLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

namespace vx {

std::vector<std::string> SavedValueLimits::Clamp(SaveData& data) {
    std::vector<std::string> warnings;
    auto hold = [&warnings](const char* name, int32_t& value, int32_t lowest, int32_t highest) {
        const int32_t held = std::clamp(value, lowest, highest);
        if (held == value) return;
        // The text is built before the value is overwritten, so it can still name the old one: a
        // saved player level of 0 is reported as 0 and becomes 1.
        warnings.push_back(fmt::format("Saved {} = {} is out of range ({} to {}); {} is used", name, value,
                                       lowest, highest, held));
        value = held;
    };
    hold("moneyCount", data.moneyCount, 0, INT_MAX);
    hold("currentPlayerLevel", data.currentPlayerLevel, 1, MAX_PLAYER_LEVEL);
    hold("currentPlayerExperience", data.currentPlayerExperience, 0, INT_MAX);
    hold("currentGlobalLevel", data.currentGlobalLevel, 0, MAX_LEVEL_COUNT);
    hold("levelLoop", data.levelLoop, 0, MAX_LEVEL_COUNT);
    return warnings;
}

}  // namespace vx
