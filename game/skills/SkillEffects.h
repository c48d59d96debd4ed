#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/fx/EffectTimings.h"

namespace vx {

class Entity;
class GameObject;

/// Runs the active skills' effects on the current battle: who is struck, slowed, healed or
/// protected, when, and which pooled visual effect shows it. Timed effects advance in game time
/// (Advance, from the skills controller's frame), so they stand still while the game is paused,
/// and StopAll cuts every one of them off without its closing step.
///
/// Effects are kept in reusable slots with target lists sized at start-up, so using a skill in a
/// fight allocates nothing.
class SkillEffects {
public:
    SkillEffects();

    /// Every Use does nothing while no enemy is alive.
    /// A bolt strikes up to `hitCount` living enemies drawn at random, hopping from one to the next.
    void UseChainLighting(int hitCount, int damage);
    /// Slows up to `hitCount` living enemies drawn at random for `freezeTime` seconds.
    void UseFrostBreath(int hitCount, float freezeTime);
    /// Heals up to `hitCount` living units from the end of the army, each up to its full health.
    /// Acts at once: no timed part.
    void UseHeal(int hitCount, int health);
    /// Makes up to `hitCount` living units drawn at random take no damage for the given seconds.
    void UseInvulnerability(int hitCount, float invulnerabilityTime);
    /// A rock falls on a random living enemy and strikes every living enemy within half of
    /// `hitRadius` of it.
    void UseMeteor(float hitRadius, int damage);
    /// Rockets fly in at up to `hitCount` living enemies drawn at random and strike each.
    void UseRPG(int hitCount, int damage);

    /// Moves every running effect on by `deltaTime` seconds of game time.
    void Advance(float deltaTime);
    /// Ends every running effect where it stands: slowed enemies stay slow, a bolt in flight
    /// stays where it is.
    void StopAll();
    /// Effects still running (tests and state dumps).
    int RunningCount() const;

    /// Hops a chain-lightning bolt makes per second of game time (one hop takes 1 / HOP_SPEED
    /// seconds), and the seconds it stays after the last one.
    static constexpr float HOP_SPEED = 10;
    static constexpr float BOLT_LINGER = 1.0f;
    /// The strikes wait as long as their effects are drawn falling and flying.
    static constexpr float METEOR_FALL = EffectTimings::METEOR_FALL;
    static constexpr float RPG_FLIGHT = EffectTimings::ROCKET_FLIGHT;

private:
    enum class Kind { None, Chain, Frost, Invulnerability, Meteor, Rpg };
    struct Job {
        Kind kind = Kind::None;
        int phase = 0;    // chain: index of the target the bolt flies to; others unused
        float clock = 0;  // chain: hop progress; others: seconds waited
        float wait = 0;   // seconds to wait before the closing step
        int damage = 0;
        float radius = 0;
        Vector3 from;  // chain: where the current hop started
        GameObject* bolt = nullptr;
        std::vector<Entity*> targets;
    };

    /// A free slot (a new one when all are busy), reset for an effect of `kind`.
    Job& NewJob(Kind kind);
    /// Chooses up to n distinct living units of `army` at random, in order of choice.
    void DrawLiving(const std::vector<Entity*>& army, int n, std::vector<Entity*>& out);
    /// Hits `unit` with exactly `damage` and pays the kill when it dies of it.
    void Strike(Entity* unit, int damage);
    /// A pooled effect placed at `unit` (attached to it when `attach`); null when the pool lacks it.
    GameObject* PlaceEffect(const char* name, Entity* unit, bool attach);
    /// Move an effect on; false once it has ended and its slot is free again.
    bool AdvanceChain(Job& job, float deltaTime);
    bool AdvanceTimed(Job& job, float deltaTime);

    std::vector<Job> jobs_;
    int running_ = 0;  // slots in use: none, and a frame has nothing to move on
    std::vector<Entity*> candidates_;
    std::vector<Entity*> picked_;
};

}  // namespace vx
