#pragma once
#include <memory>
#include <vector>

#include "game/core/BalanceSheet.h"
#include "game/core/Types.h"
#include "game/skills/SkillActive.h"
#include "game/skills/SkillPassive.h"

namespace vx {

/// The player's skills as data: the twelve skill assets with their per-level values from the
/// balance table, which of them are owned and at which level, the caps on how many of each kind
/// may be owned, the passive multipliers and the draw of a new offer. It has no screen and no
/// routine; SkillsController (the picker, the skill bar, the effects) stands on it.
class SkillBook {
public:
    /// The six active skills in this order: ChainLighting, FrostBreath, Heal, Invulnerability,
    /// Meteor, RPG. The balance values are placed by position.
    std::vector<SkillActive*> activeSkills;
    /// The six passive skills in this order: Armor, AttackBoost, CooldownReduction,
    /// ExperienceBoost, GoldIncome, HPBoost.
    std::vector<SkillPassive*> passiveSkills;
    std::vector<SkillActive*> currentActiveSkills;    // in order of first acquisition
    std::vector<SkillPassive*> currentPassiveSkills;  // in order of first acquisition
    int maxPassiveSkillCount = 3;
    int maxActiveSkillCount = 3;

    /// Comes with its own twelve skill assets (display data and run-time levels); a scene may
    /// point the two lists at others.
    SkillBook();
    ~SkillBook();
    SkillBook(const SkillBook&) = delete;
    SkillBook& operator=(const SkillBook&) = delete;

    /// The owned passive skill's multiplier; 1 for a passive that is not owned.
    float GetMultiplier(SkillType type) const;
    /// The first owned active skill of that type, or null.
    SkillActive* GetActiveSkill(SkillType type) const;
    /// Whether `skill` can be taken now: owned and below its top level, or not owned while
    /// fewer skills of its kind are owned than the cap.
    bool CanTake(const Skill* skill) const;
    /// Draws an offer of up to `count` distinct skills that can be taken.
    std::vector<Skill*> GetNewSkills(int count);

protected:
    SkillActive* FindActive(SkillType type) const;
    SkillPassive* FindPassive(SkillType type) const;
    SkillPassive* GetPassiveSkill(SkillType type) const;
    bool OwnsActive(const Skill* skill) const;
    bool OwnsPassive(const Skill* skill) const;
    /// Nothing owned any more, every asset back at level 0.
    void ForgetOwned();
    /// Takes the skills' per-level values from a balance table. Levels are the consecutive
    /// first keys from 1; a skill the table holds no level of keeps the values it has (the
    /// bundled ones), and an incomplete one keeps them too, with a warning.
    void TakeBalance(const BalanceTable& data);

private:
    std::vector<std::unique_ptr<Skill>> ownAssets_;
};

}  // namespace vx
