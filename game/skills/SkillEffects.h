#pragma once
#include <vector>

#include "engine/core/Math.h"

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

    void UseChainLighting(int hitCount, int damage);
    void UseFrostBreath(int hitCount, float freezeTime);
    /// Acts at once: no timed part.
    void UseHeal(int hitCount, int health);
    void UseInvulnerability(int hitCount, float invulnerabilityTime);
    void UseMeteor(float hitRadius, int damage);
    void UseRPG(int hitCount, int damage);

    /// Moves every running effect on by `deltaTime` seconds of game time.
    void Advance(float deltaTime);
    /// Ends every running effect where it stands: slowed enemies stay slow, a bolt in flight
    /// stays where it is.
    void StopAll();
    /// Effects still running (tests and state dumps).
    int RunningCount() const;

    /// Seconds a chain-lightning bolt needs per hop, and how long it stays after the last one.
    static constexpr float HOP_SPEED = 10;
    static constexpr float BOLT_LINGER = 1.0f;
    static constexpr float METEOR_FALL = 0.3f;
    static constexpr float RPG_FLIGHT = 1.1f;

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

    Job& NewJob(Kind kind);
    /// Chooses up to n distinct living units of `army` at random, in order of choice.
    void DrawLiving(const std::vector<Entity*>& army, int n, std::vector<Entity*>& out);
    void Strike(Entity* unit, int damage);
    /// A pooled effect placed at `unit` (attached to it when `attach`); null when the pool lacks it.
    GameObject* PlaceEffect(const char* name, Entity* unit, bool attach);
    bool AdvanceChain(Job& job, float deltaTime);
    bool AdvanceTimed(Job& job, float deltaTime);

    std::vector<Job> jobs_;
    std::vector<Entity*> candidates_;
    std::vector<Entity*> picked_;
};

}  // namespace vx
