#pragma once
#include <string>

#include "game/core/Types.h"

namespace vx {

/// A skill asset: one shared object per skill, referenced from the skills controller's lists and
/// from the skill buttons; owned-ness is decided by identity of these references. It carries its
/// display data; its per-level values come from the balance table, and its run-time level
/// (0 = not owned) lives on it for the whole run.
class Skill {
public:
    virtual ~Skill() = default;
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;

    std::string skillName;
    std::string skillDescription;
    std::string icon;          // sprite of the skill, and of a ready skill button
    std::string unactiveIcon;  // sprite of a skill button while the skill cools down
    int maxLevel = 0;          // number of per-level values, set by the balance
    SkillType skillType;
    SkillActiveType activeType;
    int currentLevel = 0;  // 0 = not owned, 1..maxLevel = owned at that level

protected:
    Skill(SkillType type, SkillActiveType kind) : skillType(type), activeType(kind) {}
};

}  // namespace vx
