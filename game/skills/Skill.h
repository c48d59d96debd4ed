#pragma once
#include "game/core/Types.h"

namespace vx {

/// A skill asset: shared data whose run-time level lives on it for the whole run.
struct Skill {
    SkillType skillType = SkillType::Active_meteor;
    SkillActiveType activeType = SkillActiveType::Active;
    int currentLevel = 0;
};

}  // namespace vx
