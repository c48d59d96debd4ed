#include "game/skills/SkillEffects.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/board/Entity.h"
#include "game/core/BattleState.h"
#include "game/core/ObjectPooling.h"
#include "game/skills/SkillsController.h"

namespace vx {

namespace {

// Room for more effects at once than three buttons with their cooldowns can start, and for
// both armies at their fullest; beyond that the lists grow once and keep their size.
constexpr size_t JOB_SLOTS = 16;
constexpr size_t TARGET_ROOM = 32;

// Speeds of a slowed enemy, and the usual ones it gets back.
constexpr float SLOW_ANIMATOR_SPEED = 0.5f;
constexpr float SLOW_AGENT_SPEED = 3;
constexpr float NORMAL_ANIMATOR_SPEED = 1;

// Lets an effect's look last exactly as long as what it shows (the slow, the protection).
void PlayFor(GameObject* fx, float seconds) {
    if (!fx) return;
    if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->duration = seconds;
}

// The bolt is drawn reaching back to where its hop began.
void Reach(GameObject* bolt, Vector3 from) {
    if (!bolt) return;
    if (auto* ps = bolt->GetComponent<ParticleSystem>()) {
        ps->trailFrom = from;
        ps->hasTrail = true;
    }
}

void SetSpeeds(Entity* unit, float animatorSpeed, float agentSpeed) {
    if (unit->anim) unit->anim->speed = animatorSpeed;
    if (unit->agent) unit->agent->speed = agentSpeed;
}

BattleState* Game() {
    return BattleState::Instante;
}

// A player unit's health at the start of a fight: its own health times the health boost.
int FullHealth(const Entity* unit) {
    BattleState* game = Game();
    const float boost = game && game->skillsController
                            ? game->skillsController->GetMultiplier(SkillType::Passive_HPBoost)
                            : 1.0f;
    return RoundToInt(static_cast<float>(unit->GetMainHealth()) * boost);
}

bool AnyEnemyAlive() {
    BattleState* game = Game();
    return game && game->CountOfLiveEnemies() > 0;
}

}  // namespace

SkillEffects::SkillEffects() {
    jobs_.resize(JOB_SLOTS);
    for (Job& job : jobs_) job.targets.reserve(TARGET_ROOM);
    candidates_.reserve(TARGET_ROOM);
    picked_.reserve(TARGET_ROOM);
}

SkillEffects::Job& SkillEffects::NewJob(Kind kind) {
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.kind == Kind::None; });
    if (it == jobs_.end()) {
        jobs_.emplace_back();
        jobs_.back().targets.reserve(TARGET_ROOM);
        it = jobs_.end() - 1;
    }
    Job& job = *it;
    ++running_;
    job.kind = kind;
    job.phase = 0;
    job.clock = 0;
    job.wait = 0;
    job.damage = 0;
    job.radius = 0;
    job.from = Vector3::Zero();
    job.bolt = nullptr;
    job.targets.clear();
    return job;
}

void SkillEffects::DrawLiving(const std::vector<Entity*>& army, int n, std::vector<Entity*>& out) {
    out.clear();
    candidates_.assign(army.begin(), army.end());
    while (n > 0 && !candidates_.empty()) {
        const int pick = Random::Range(0, static_cast<int>(candidates_.size()));
        Entity* unit = candidates_[static_cast<size_t>(pick)];
        if (unit && !unit->isDeath) {
            out.push_back(unit);
            --n;
        }
        candidates_.erase(candidates_.begin() + pick);
    }
}

void SkillEffects::Strike(Entity* unit, int damage) {
    // A skill hits with exactly its own damage; the units' attack boost is theirs alone.
    bool isKill = false;
    unit->TakeDamage(damage, isKill);
    if (isKill) {
        if (BattleState* game = Game()) game->KillEnemy(unit);
    }
}

GameObject* SkillEffects::PlaceEffect(const char* name, Entity* unit, bool attach) {
    ObjectPooling* pool = ObjectPooling::Instante;
    if (!pool) return nullptr;
    GameObject* fx = pool->GetObject(name, true);
    if (!fx) return nullptr;
    if (attach) {
        fx->transform->SetParent(unit->transform, true);
    } else if (pool->objectParent && fx->transform->parent() != pool->objectParent) {
        // An effect once attached to a unit comes back under the pool before it is placed.
        fx->transform->SetParent(pool->objectParent, true);
    }
    fx->transform->SetPosition(unit->transform->position());
    return fx;
}

void SkillEffects::UseChainLighting(int hitCount, int damage) {
    if (!AnyEnemyAlive()) return;
    Job& job = NewJob(Kind::Chain);
    DrawLiving(Game()->enemyArmy, hitCount, job.targets);
    if (job.targets.empty()) {
        job.kind = Kind::None;
        return;
    }
    Entity* first = job.targets.front();
    job.bolt = PlaceEffect("LightingChainVFX", first, false);
    PlaceEffect("LightingStrikeVFX", first, false);
    job.from = first->transform->position();
    Reach(job.bolt, job.from);
    job.damage = damage;
    job.phase = 1;
    Strike(first, damage);
}

void SkillEffects::UseFrostBreath(int hitCount, float freezeTime) {
    if (!AnyEnemyAlive()) return;
    Job& job = NewJob(Kind::Frost);
    DrawLiving(Game()->enemyArmy, hitCount, job.targets);
    for (Entity* unit : job.targets) PlayFor(PlaceEffect("FrostBreath_VFX", unit, false), freezeTime);
    for (Entity* unit : job.targets) {
        if (!unit->isDeath) SetSpeeds(unit, SLOW_ANIMATOR_SPEED, SLOW_AGENT_SPEED);
    }
    job.wait = freezeTime;
}

void SkillEffects::UseHeal(int hitCount, int health) {
    if (!AnyEnemyAlive()) return;
    const std::vector<Entity*>& army = Game()->playerArmy;
    // Healed from the end of the army towards its start, each unit at most once per use.
    std::vector<Entity*>& healed = picked_;
    healed.clear();
    for (int k = 0; k < hitCount; ++k) {
        Entity* target = nullptr;
        for (auto it = army.rbegin(); it != army.rend(); ++it) {
            Entity* unit = *it;
            if (unit->isDeath || std::find(healed.begin(), healed.end(), unit) != healed.end()) continue;
            target = unit;
            break;
        }
        if (!target) break;
        PlaceEffect("Heal_VFX", target, true);
        // Up to the unit's full health, the health boost included (a heal never takes health
        // away from a boosted unit), and never below what it has.
        const long long full = std::max(FullHealth(target), target->currentHealth);
        const long long sum = static_cast<long long>(target->currentHealth) + health;
        target->SetHealth(static_cast<int>(std::clamp<long long>(sum, 0, full)));
        healed.push_back(target);
    }
}

void SkillEffects::UseInvulnerability(int hitCount, float invulnerabilityTime) {
    if (!AnyEnemyAlive()) return;
    Job& job = NewJob(Kind::Invulnerability);
    DrawLiving(Game()->playerArmy, hitCount, job.targets);
    for (Entity* unit : job.targets)
        PlayFor(PlaceEffect("Invulnerability_VFX", unit, true), invulnerabilityTime);
    for (Entity* unit : job.targets) unit->lockTakeDamage = true;
    job.wait = invulnerabilityTime;
}

void SkillEffects::UseMeteor(float hitRadius, int damage) {
    if (!AnyEnemyAlive()) return;
    // The impact unit: a living enemy picked at random.
    Entity* impact = nullptr;
    DrawLiving(Game()->enemyArmy, 1, picked_);
    if (!picked_.empty()) impact = picked_.front();
    if (!impact) return;
    Job& job = NewJob(Kind::Meteor);
    job.targets.push_back(impact);
    if (GameObject* fx = PlaceEffect("MeteorVFX", impact, false)) {
        const float scale = hitRadius / 5 + 5;
        fx->transform->SetLocalScale(Vector3{scale, scale, scale});
    }
    job.radius = hitRadius;
    job.damage = damage;
    job.wait = METEOR_FALL;
}

void SkillEffects::UseRPG(int hitCount, int damage) {
    if (!AnyEnemyAlive()) return;
    Job& job = NewJob(Kind::Rpg);
    DrawLiving(Game()->enemyArmy, hitCount, job.targets);
    for (Entity* unit : job.targets) {
        if (GameObject* fx = PlaceEffect("RPG_VFX", unit, false))
            fx->transform->SetLocalRotation(Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0));
    }
    job.damage = damage;
    job.wait = RPG_FLIGHT;
}

bool SkillEffects::AdvanceChain(Job& job, float deltaTime) {
    const size_t count = job.targets.size();
    if (static_cast<size_t>(job.phase) < count) {
        // The bolt flies to the next target in 1 / HOP_SPEED seconds of game time, following it
        // if it moves, and strikes on arrival.
        Entity* target = job.targets[static_cast<size_t>(job.phase)];
        job.clock += deltaTime * HOP_SPEED;
        const Vector3 to = target->transform->position();
        if (job.bolt)
            job.bolt->transform->SetPosition(job.from + (to - job.from) * std::min(job.clock, 1.0f));
        if (job.clock <= 1) return true;
        Strike(target, job.damage);
        job.from = to;
        Reach(job.bolt, to);
        job.clock = 0;
        job.phase += 1;
        return true;
    }
    // All struck: the bolt lingers, then goes back to the pool.
    job.clock += deltaTime;
    if (job.clock < BOLT_LINGER) return true;
    if (job.bolt) job.bolt->SetActive(false);
    return false;
}

bool SkillEffects::AdvanceTimed(Job& job, float deltaTime) {
    job.clock += deltaTime;
    if (job.clock < job.wait) return true;
    switch (job.kind) {
        case Kind::Frost:
            // Units that died while slowed keep what they have: the dead are not touched.
            for (Entity* unit : job.targets) {
                if (!unit->isDeath) SetSpeeds(unit, NORMAL_ANIMATOR_SPEED, Entity::AGENT_FIGHT_SPEED);
            }
            break;
        case Kind::Invulnerability:
            for (Entity* unit : job.targets) unit->lockTakeDamage = false;
            break;
        case Kind::Meteor: {
            Entity* impact = job.targets.front();
            const Vector3 at = impact->transform->position();
            const float reach = job.radius * 0.5f;
            BattleState* game = Game();
            if (!game) break;
            for (Entity* unit : game->enemyArmy) {
                if (unit->isDeath) continue;
                if (Vector3::Distance(unit->transform->position(), at) <= reach) Strike(unit, job.damage);
            }
            break;
        }
        case Kind::Rpg:
            for (Entity* unit : job.targets) Strike(unit, job.damage);
            break;
        default:
            break;
    }
    return false;
}

void SkillEffects::Advance(float deltaTime) {
    if (running_ == 0) return;
    // By index: a strike pays a kill, and nothing it sets off may add effects, but the slots
    // are looked up afresh all the same.
    for (size_t i = 0; i < jobs_.size(); ++i) {
        Job& job = jobs_[i];
        if (job.kind == Kind::None) continue;
        const bool running =
            job.kind == Kind::Chain ? AdvanceChain(job, deltaTime) : AdvanceTimed(job, deltaTime);
        if (!running) {
            --running_;
            jobs_[i].kind = Kind::None;
            jobs_[i].targets.clear();
        }
    }
}

void SkillEffects::StopAll() {
    running_ = 0;
    for (Job& job : jobs_) {
        job.kind = Kind::None;
        job.targets.clear();
        job.bolt = nullptr;
    }
}

int SkillEffects::RunningCount() const {
    return running_;
}

}  // namespace vx
