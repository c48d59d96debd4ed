#pragma once
#include <vector>

#include "game/skills/Skill.h"

namespace vx {

/// A skill that scales a number of the game while it is owned: one value per level.
class SkillPassive : public Skill {
public:
    /// The value for `currentLevel` (index currentLevel - 1). Only meaningful for an owned skill;
    /// a level outside 1..maxLevel answers the neutral 1 rather than reading past the values.
    virtual float GetMultiplier() const;
    /// Takes the per-level values (index = level - 1); maxLevel = their count.
    virtual void SetMultiplier(std::vector<float> values);

    const std::vector<float>& values() const { return values_; }

protected:
    explicit SkillPassive(SkillType type) : Skill(type, SkillActiveType::Passive) {}
    std::vector<float> values_;
};

/// Damage taken by a player unit is multiplied by it.
class Armor : public SkillPassive {
public:
    Armor() : SkillPassive(SkillType::Passive_Armor) {}
    const std::vector<float>& damageReduction() const { return values(); }
};

/// Damage dealt by a player unit is multiplied by it.
class AttackBoost : public SkillPassive {
public:
    AttackBoost() : SkillPassive(SkillType::Passive_AttackBoost) {}
    const std::vector<float>& attackMultiplier() const { return values(); }
};

/// Seconds taken off every active skill's cooldown.
class CooldownReduction : public SkillPassive {
public:
    CooldownReduction() : SkillPassive(SkillType::Passive_CooldownReduction) {}
    const std::vector<float>& decreaseSeconds() const { return values(); }
};

/// Experience paid per killed enemy is multiplied by it.
class ExperienceBoost : public SkillPassive {
public:
    ExperienceBoost() : SkillPassive(SkillType::Passive_ExperienceBoost) {}
    const std::vector<float>& experienceMultiplier() const { return values(); }
};

/// Gold paid per killed enemy is multiplied by it.
class GoldIncome : public SkillPassive {
public:
    GoldIncome() : SkillPassive(SkillType::Passive_GoldIncome) {}
    const std::vector<float>& goldMultiplier() const { return values(); }
};

/// A player unit's health is multiplied by it.
class HPBoost : public SkillPassive {
public:
    HPBoost() : SkillPassive(SkillType::Passive_HPBoost) {}
    const std::vector<float>& healthMultiplier() const { return values(); }
};

}  // namespace vx
