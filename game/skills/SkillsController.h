#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SaveData.h"
#include "game/core/Types.h"
#include "game/skills/Skill.h"

namespace vx {

/// Owns the player's skills and answers the passive multipliers. A skill that is not owned
/// multiplies by 1.
class SkillsController : public Behaviour {
public:
    std::vector<Skill*> currentActiveSkills;
    std::vector<Skill*> currentPassiveSkills;

    void Awake() override;
    /// The multiplier of a passive skill: 1 while it is not owned.
    float GetMultiplier(SkillType type) const;
    /// Makes every owned active skill ready again at the start of a fight.
    void ResetCooldown();
    /// Drops every skill (chapter change).
    void ResetSkills();
    /// A new player level was reached: offers a choice of skills.
    void ReceiveNewLevel();
    /// Opens the skill picker; `rewarded` makes every card ask for a rewarded ad.
    void SelectSkills(bool rewarded);
    void OnBalanceLoaded(const BalanceTable& data);
    void OnDataLoaded(SaveData data);

    int newLevelsReceived = 0;  // level-ups handed over (state dumps and tests)
};

}  // namespace vx
