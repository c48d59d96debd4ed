#pragma once
#include <vector>

#include "game/core/BalanceChecks.h"
#include "game/skills/Skill.h"

namespace vx {

class SkillEffects;

/// A skill the player triggers from the skill bar during a fight. Two value arrays per level,
/// filled by SetSettings from the balance table; one cooldown for all levels.
class SkillActive : public Skill {
public:
    float cooldownTime = 10;         // seconds, from the balance
    float currentCooldownTime = 10;  // seconds cooled down since the last use (the skill button counts)

    /// The shortest cooldown any reduction leaves: a downloaded reduction as long as the cooldown
    /// itself would otherwise leave the skill never ready again.
    /// The same floor the balance checks warn about (game/core/BalanceChecks.h).
    static constexpr float MIN_COOLDOWN = MIN_EFFECTIVE_COOLDOWN;
    /// The cooldown with `reduction` seconds taken off (the cooldown passive's multiplier, which
    /// answers 1 when the passive is not owned), never below MIN_COOLDOWN. The skill bar and the
    /// state dump both count down against this.
    float EffectiveCooldown(float reduction) const;

    /// Triggers the effect at currentLevel. With no living enemy nothing happens.
    virtual void Use() = 0;
    /// Takes the balance values: the cooldown, and per level a first and a second value.
    /// maxLevel = the number of first values; a first array of whole numbers is rounded half to
    /// even. Levels that have no second value are dropped (a short sheet row).
    virtual void SetSettings(float cooldown, const std::vector<float>& firstValues,
                             const std::vector<float>& secondValues) = 0;

protected:
    explicit SkillActive(SkillType type) : Skill(type, SkillActiveType::Active) {}
    /// The levels SetSettings keeps: as many as there are first values, and no more than there
    /// are second values.
    int TakeSettings(float cooldown, const std::vector<float>& firstValues,
                     const std::vector<float>& secondValues);
    /// The effect runner of the skills controller, or null outside a game scene.
    static SkillEffects* Effects();
    /// Index of the current level into the value arrays, or -1 when the level has no value.
    int LevelIndex() const;
};

/// Strikes `hitCount` enemies one after the other with a bolt that hops between them.
class ChainLighting : public SkillActive {
public:
    ChainLighting() : SkillActive(SkillType::Active_ChainLighting) {}
    std::vector<int> hitCount;
    std::vector<int> damage;
    void Use() override;
    void SetSettings(float cooldown, const std::vector<float>& firstValues,
                     const std::vector<float>& secondValues) override;
};

/// Slows `hitCount` enemies for `freezeTime` seconds.
class FrostBreath : public SkillActive {
public:
    FrostBreath() : SkillActive(SkillType::Active_FrostBreath) {}
    std::vector<int> hitCount;
    std::vector<float> freezeTime;
    void Use() override;
    void SetSettings(float cooldown, const std::vector<float>& firstValues,
                     const std::vector<float>& secondValues) override;
};

/// Gives `health` back to `hitCount` own units, from the end of the army, up to their full
/// (boosted) health.
class Heal : public SkillActive {
public:
    Heal() : SkillActive(SkillType::Active_Heal) {}
    std::vector<int> hitCount;
    std::vector<int> health;
    void Use() override;
    void SetSettings(float cooldown, const std::vector<float>& firstValues,
                     const std::vector<float>& secondValues) override;
};

/// Makes `hitCount` own units take no damage for `invulnerabilityTime` seconds.
class Invulnerability : public SkillActive {
public:
    Invulnerability() : SkillActive(SkillType::Active_Invulnerability) {}
    std::vector<int> hitCount;
    std::vector<float> invulnerabilityTime;
    void Use() override;
    void SetSettings(float cooldown, const std::vector<float>& firstValues,
                     const std::vector<float>& secondValues) override;
};

/// Drops a meteor on a living enemy: `damage` to every enemy within half of `hitRadius`.
class Meteor : public SkillActive {
public:
    Meteor() : SkillActive(SkillType::Active_meteor) {}
    std::vector<float> hitRadius;
    std::vector<int> damage;
    void Use() override;
    void SetSettings(float cooldown, const std::vector<float>& firstValues,
                     const std::vector<float>& secondValues) override;
};

/// Fires rockets at `hitCount` enemies; they hit 1.1 seconds later.
class RPG : public SkillActive {
public:
    RPG() : SkillActive(SkillType::Active_RPG) {}
    std::vector<int> hitCount;
    std::vector<int> damage;
    void Use() override;
    void SetSettings(float cooldown, const std::vector<float>& firstValues,
                     const std::vector<float>& secondValues) override;
};

}  // namespace vx
