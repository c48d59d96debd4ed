#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/YawTurn.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace vx {

class Animator;
class EntityHealthIndicator;
class NavAgent;
class ParticleSystem;

/// One soldier on either side: base stats from the balance table, walks with its navigation
/// agent, strikes from its attack animation, takes damage and dies.
class Entity : public Behaviour {
public:
    /// A unit's walking speed in a fight; a slow (frost breath) gives it back this speed.
    static constexpr float AGENT_FIGHT_SPEED = 6;
    // What Update reads every frame first, side by side (a fight updates every unit each frame).
    Transform* tr = nullptr;
    Animator* anim = nullptr;
    NavAgent* agent = nullptr;
    Entity* targetEnemy = nullptr;
    ParticleSystem* stepVFX = nullptr;
    float stopDistance = 1.5f;
    bool isDeath = false;
    bool isEnemy = false;
    bool lockTakeDamage = false;
    AnimationState animationState = AnimationState::Idle;
    int currentHealth = 0;
    int currentDamage = 0;
    EntityType entityType = EntityType::Fighter;
    int entityLevel = 1;
    int health = 100;
    int damage = 10;
    std::string attackVfxName;
    std::vector<Transform*> attackVfxAnchor;
    ParticleSystem* attackVFX = nullptr;
    Transform* armature = nullptr;
    /// The health bar that follows this unit in a fight (EntityHealthIndicator::SetTarget sets
    /// it): told whenever the health or the death changes, which it shows.
    EntityHealthIndicator* healthBar = nullptr;

    Entity();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Prepares the unit for a fight: full health (boosted for the player), animator and agent on.
    void ResetStats();
    /// Applies one hit; isKill tells whether this hit killed the unit.
    void TakeDamage(int count, bool& isKill);
    /// Deals one hit to targetEnemy (from the attack animation).
    void Attack();
    /// Shows the attack effect (from the attack animation).
    void AttackVFX();
    /// Gives the unit back to the pool (from the merge-hide animation).
    void DisableEntity();
    /// Walks to `position` (its cell in a new room) and settles there.
    Routine EnterTheRoom(Vector3 position);
    /// Sends the unit's navigation agent (if it has one) walking to `position`.
    void MoveToPosition(Vector3 position);
    /// Switches the navigation agent on or off; a unit without one is left as it is.
    void SetAgentActive(bool active);
    /// Sets the health and damage the unit fights with now (not its base values).
    void SetStats(int newHealth, int newDamage);
    /// Sets the health the unit fights with now (a heal, a share of a boost).
    void SetHealth(int newHealth);
    int GetMainHealth() const { return health; }
    int GetMainDamage() const { return damage; }
    void OnBalanceLoaded(const BalanceTable& data);

protected:
    /// The passive skill multiplier this unit uses for its own health, hits and armour: the
    /// skills controller's answer, or 1 when the scene has no game or skills controller.
    virtual float PassiveMultiplier(SkillType type) const;

private:
    void Death();
    /// The health, the base health or the death changed: the bar has something to show.
    void HealthChanged();
    float AgentSpeed() const;
    /// The combat turn of a unit standing within reach of its target, `distance` away.
    [[gnu::noinline]] void TurnToward(Vector3 toTarget, float distance);

    // The last turn toward the target, by its exact inputs: a unit standing at a target that
    // stands too turns with the same inputs frame after frame, and the answer is a pure
    // function of them.
    struct TurnMemo {
        bool known = false;
        Vector3 toTarget;
        Quaternion from;
        float maxDegrees = 0;
        Quaternion turned;
        YawTurn::Rate rate;  // the sine and cosine of half a step's largest turn
    };
    TurnMemo turn_;
};

}  // namespace vx
