#include "game/board/Entity.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/core/Rounding.h"
#include "engine/core/Time.h"
#include "engine/core/YawTurn.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/Vibration.h"
#include "game/board/DamageNumbers.h"
#include "game/board/EntityHealthIndicator.h"
#include "game/core/BalanceRead.h"
#include "game/core/BattleState.h"
#include "game/core/DebugBalance.h"
#include "game/core/DebugBalanceLoaded.h"
#include "game/core/ObjectPooling.h"
#include "game/scenery/AudioManager.h"

namespace vx {

namespace {

// Below this agent speed a unit counts as standing: it idles, and it may strike and turn.
constexpr float STAND_SPEED = 0.2f;
// The walk into a new room is over once the agent has slowed below this.
constexpr float ARRIVED_SPEED = 0.1f;
// A target closer than stopDistance times this is within reach of a blow.
constexpr float ATTACK_REACH = 1.25f;
constexpr float COMBAT_TURN_DEGREES_PER_SECOND = 90;
constexpr float SETTLE_TURN_DEGREES_PER_SECOND = 75;
// A unit held up in the crowd walking into a room stops short of its cell. Units already settled
// on their cells are no obstacle, so it looks again every little while; past its patience it
// steps onto its cell, so that no unit is left standing off the board.
constexpr float ON_CELL_DISTANCE = 0.3f;
constexpr float ENTER_PATIENCE_SECONDS = 3.0f;
constexpr float ENTER_RECHECK_SECONDS = 0.25f;

// Whether two values are the same to the bit (a negative zero and a NaN included).
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A stat times a multiplier, taken in single precision and rounded half to even.
int Scaled(int value, float multiplier) {
    return RoundToInt(static_cast<float>(value) * multiplier);
}

}  // namespace

Entity::Entity() = default;

void Entity::Awake() {
    tr = transform;
    // The animator usually sits on the model below the unit; pooled copies are made while
    // inactive, so inactive children count too.
    anim = GetComponentInChildren<Animator>(true);
    agent = GetComponent<NavAgent>();
    if (agent) agent->stoppingDistance = stopDistance;
    DebugBalance::onLoaded().Subscribe(this, [this](const BalanceTable& t) { OnBalanceLoaded(t); });
    // A copy made when the pool grows during play has missed the broadcast; it reads the table
    // that is already there, so every body of a template fights with the same stats.
    if (DebugBalanceLoaded* loaded = DebugBalanceLoaded::Instante) {
        if (loaded->isLoaded) OnBalanceLoaded(loaded->data);
    }
}

void Entity::OnEnable() {
    targetEnemy = nullptr;
    isDeath = false;
    // A fallen unit leaves the Update list (it has nothing to do); back from the pool, it fights.
    SetUpdateIdle(false);
    HealthChanged();
    // A body back from the pool must not walk on toward where its last fight sent it: an enemy
    // killed in one room would leave its new slot and wander over to the board in the lobby.
    if (agent) agent->ResetPath();
    if (armature) armature->SetLocalScale(Vector3::One());
}

void Entity::OnDisable() {
    if (armature) armature->SetLocalScale(Vector3::One());
}

void Entity::OnBalanceLoaded(const BalanceTable& data) {
    const char* type = ToString(entityType);
    ReadBalanceInt(data, fmt::format("{}LVL{}Health", type, entityLevel), health);
    ReadBalanceInt(data, fmt::format("{}LVL{}Damage", type, entityLevel), damage);
    HealthChanged();
}

void Entity::HealthChanged() {
    if (healthBar) healthBar->Wake();
}

float Entity::PassiveMultiplier(SkillType type) const {
    BattleState* game = BattleState::Instante;
    return game ? game->SkillMultiplier(type) : 1.0f;
}

// Inline: every live unit asks every frame (it is private, so all its callers are here).
inline float Entity::AgentSpeed() const {
    return agent ? agent->velocity().Magnitude() : 0.0f;
}

void Entity::ResetStats() {
    if (anim) {
        anim->speed = 1;
        anim->SetEnabled(true);
    }
    if (agent) {
        agent->speed = Entity::AGENT_FIGHT_SPEED;
        agent->SetEnabled(true);
    }
    lockTakeDamage = false;
    isDeath = false;
    SetUpdateIdle(false);
    const float hp = isEnemy ? 1.0f : PassiveMultiplier(SkillType::Passive_HPBoost);
    currentHealth = Scaled(health, hp);
    currentDamage = damage;
    HealthChanged();
}

void Entity::SetStats(int newHealth, int newDamage) {
    currentHealth = newHealth;
    currentDamage = newDamage;
    HealthChanged();
}

void Entity::SetHealth(int newHealth) {
    currentHealth = newHealth;
    HealthChanged();
}

void Entity::Attack() {
    if (!targetEnemy) return;
    Entity* target = targetEnemy;
    const float boost = isEnemy ? 1.0f : PassiveMultiplier(SkillType::Passive_AttackBoost);
    const int hit = Scaled(currentDamage, boost);
    bool isKill = false;
    target->TakeDamage(hit, isKill);
    if (anim) anim->SetBool(unit_anim::ATTACK, false);
    if (isKill) {
        // Only the player's kills pay gold and experience; the sound plays for both sides.
        if (!isEnemy && target->isEnemy) {
            if (BattleState* game = BattleState::Instante) game->KillEnemy(target);
        }
        targetEnemy = nullptr;
        if (AudioManager* audio = AudioManager::Instante) audio->PlayKillSound();
    }
    // Someone else got there first: let the battle routine pick a new target.
    if (targetEnemy && targetEnemy->isDeath) targetEnemy = nullptr;
}

void Entity::TakeDamage(int count, bool& isKill) {
    isKill = false;
    if (isDeath || (!isEnemy && lockTakeDamage)) return;
    if (!isEnemy) count = Scaled(count, PassiveMultiplier(SkillType::Passive_Armor));
    // Wide arithmetic: a wild multiplier must not wrap the health around.
    const int64_t remaining = static_cast<int64_t>(currentHealth) - static_cast<int64_t>(count);
    currentHealth = static_cast<int>(std::clamp<int64_t>(remaining, 0, INT_MAX));
    isKill = remaining < 1;
    HealthChanged();
    if (DamageNumbers* numbers = DamageNumbers::Instante) numbers->Show(*this, count);
    if (isKill) Death();
}

void Entity::Death() {
    // A unit frozen by a skill must still play its fall.
    if (anim && !anim->enabled()) anim->SetEnabled(true);
    targetEnemy = nullptr;
    isDeath = true;
    // Nothing to do in Update until it is revived (ResetStats) or comes back from the pool.
    SetUpdateIdle(true);
    HealthChanged();
    if (anim) {
        anim->ResetTrigger(unit_anim::IDLE);
        anim->ResetTrigger(unit_anim::MOVE);
        anim->SetBool(unit_anim::ATTACK, false);
        anim->SetTrigger(unit_anim::DIE);
    }
    // The body stays where it fell: the battle skips the dead, and player units are revived
    // after the fight.
    Vibration::Vibrate(50, 2);
}

void Entity::AttackVFX() {
    if (attackVFX) {
        attackVFX->Play();
        return;
    }
    ObjectPooling* pool = ObjectPooling::Instante;
    if (!pool) return;
    for (Transform* anchor : attackVfxAnchor) {
        if (!anchor) continue;
        // Taken inactive and placed first, so the effect starts where the blow lands.
        GameObject* fx = pool->GetObject(attackVfxName, false);
        if (!fx) return;
        fx->transform->SetPosition(anchor->position());
        fx->transform->SetRotation(anchor->rotation());
        fx->SetActive(true);
        if (AudioManager* audio = AudioManager::Instante) audio->PlayHitSound();
    }
}

void Entity::DisableEntity() {
    gameObject->SetActive(false);
}

void Entity::MoveToPosition(Vector3 position) {
    if (agent) agent->SetDestination(position);
}

void Entity::SetAgentActive(bool active) {
    if (agent) agent->SetEnabled(active);
}

Routine Entity::EnterTheRoom(Vector3 position) {
    animationState = AnimationState::Move;
    if (anim) anim->SetTrigger(unit_anim::MOVE);
    SetAgentActive(true);
    MoveToPosition(position);
    // Give the agent a moment to get going before waiting for it to stop.
    co_await WaitForSeconds{1.0f};
    auto offCell = [&] {
        const Vector3 at = tr->position();
        return Vector3::Distance({at.x, 0, at.z}, {position.x, 0, position.z}) > ON_CELL_DISTANCE;
    };
    float patience = ENTER_PATIENCE_SECONDS;
    while (true) {
        while (AgentSpeed() > ARRIVED_SPEED) co_await WaitForEndOfFrame{};
        if (!offCell() || patience <= 0) break;
        co_await WaitForSeconds{ENTER_RECHECK_SECONDS};
        patience -= ENTER_RECHECK_SECONDS;
    }
    if (offCell()) tr->SetPosition({position.x, tr->position().y, position.z});
    // The walk between rooms runs with no stopping distance; fights need it back.
    if (agent) agent->stoppingDistance = stopDistance;
    const Quaternion rest = Quaternion::Identity();
    while (true) {
        tr->SetRotation(Quaternion::RotateTowards(tr->rotation(), rest,
                                                  SETTLE_TURN_DEGREES_PER_SECOND * Time::deltaTime()));
        if (Quaternion::Dot(tr->rotation(), rest) > 0.999999f) {
            SetAgentActive(false);
            if (anim) {
                anim->ResetTrigger(unit_anim::MOVE);
                anim->SetTrigger(unit_anim::MERGE_IDLE);
            }
            animationState = AnimationState::Idle;
            co_return;
        }
        co_await WaitForEndOfFrame{};
    }
}

void Entity::Update() {
    if (isDeath) return;
    const float speed = AgentSpeed();

    if (animationState == AnimationState::Move) {
        if (speed < STAND_SPEED) {
            if (stepVFX) stepVFX->Stop();
            if (anim) {
                anim->SetTrigger(unit_anim::IDLE);
                anim->ResetTrigger(unit_anim::MOVE);
            }
            animationState = AnimationState::Idle;
        }
    } else if (speed > STAND_SPEED) {
        if (stepVFX) stepVFX->Play();
        if (anim) {
            anim->SetTrigger(unit_anim::MOVE);
            anim->ResetTrigger(unit_anim::IDLE);
        }
        animationState = AnimationState::Move;
    }

    if (!targetEnemy) return;
    const Vector3 toTarget = targetEnemy->transform->position() - tr->position();
    const float distance = toTarget.Magnitude();
    if (distance >= stopDistance * ATTACK_REACH) return;
    const bool standing = speed < STAND_SPEED;
    // The attack clip's events deliver the blow; Attack() clears the bool and the next frame
    // sets it again while the target is still in reach.
    if (anim) anim->SetBool(unit_anim::ATTACK, standing);
    if (standing) TurnToward(toTarget, distance);
}

// Out of line: most units are walking or not in reach, and their Update stays short.
void Entity::TurnToward(Vector3 toTarget, float distance) {
    const Quaternion from = tr->rotation();
    const float maxDegrees = COMBAT_TURN_DEGREES_PER_SECOND * Time::deltaTime();
    // A unit standing at a target that stands too turns with the same inputs frame after frame.
    TurnMemo& m = turn_;
    if (!m.known || !SameBits(m.toTarget, toTarget) || !SameBits(m.from, from) ||
        !SameBits(m.maxDegrees, maxDegrees)) {
        // Units stand on the floor and turn about the vertical: the turn without trigonometry.
        if (toTarget.y == 0 && YawTurn::AboutUp(from) && maxDegrees > 0 && distance > 1e-5f) {
            m.turned =
                YawTurn::Toward(from, toTarget.x / distance, toTarget.z / distance, maxDegrees, m.rate);
        } else {
            m.turned = Quaternion::RotateTowards(from, Quaternion::LookRotation(toTarget, Vector3::Up()),
                                                 maxDegrees);
        }
        m.toTarget = toTarget;
        m.from = from;
        m.maxDegrees = maxDegrees;
        m.known = true;
    }
    tr->SetRotation(m.turned);
}

}  // namespace vx
