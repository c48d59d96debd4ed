#include "game/skills/SkillPassive.h"

namespace vx {

float SkillPassive::GetMultiplier() const {
    // A level without a value (a sheet that lost rows since the level was saved) multiplies by
    // the neutral 1 instead of reading outside the values.
    if (currentLevel < 1 || static_cast<size_t>(currentLevel) > values_.size()) return 1.0f;
    return values_[static_cast<size_t>(currentLevel - 1)];
}

void SkillPassive::SetMultiplier(std::vector<float> values) {
    values_ = std::move(values);
    maxLevel = static_cast<int>(values_.size());
}

}  // namespace vx
