#pragma once
#include "game/core/Singleton.h"

namespace vx {

/// Where the player stands in the levels, as the subsystems read it (the banner's first free
/// levels, the result panel's first-level wheel, the shop's video offer). LevelController
/// (game/battle/) completes it with the rooms and the enemies and registers under both names.
class LevelPosition : public Singleton<LevelPosition> {
public:
    int currentChapter = 0;
    /// The level within the chapter, counted from 0.
    int currentLevel = 0;
    int currentGlobalLevel = 0;
    int levelLoop = 0;
};

}  // namespace vx
