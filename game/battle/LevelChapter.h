#pragma once
#include <vector>

#include "game/battle/LevelData.h"

namespace vx {

/// A chapter: its levels, the growth of the enemy budget and the gold factor of its kills.
struct LevelChapter {
    std::vector<LevelData> levels;
    float levelCoefficient = 1.1f;
    float moneyCoefficient = 1.0f;
};

}  // namespace vx
