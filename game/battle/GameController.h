#pragma once
#include <array>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/BattleState.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

class Camera;
class Entity;

/// Runs one fight at a time on the shared BattleState (the game state, the player's gold, both
/// armies): the automatic battle, the rewards of every kill and the calls the subsystems make
/// into the fight.
class GameController : public Singleton<GameController, BattleState> {
public:
    /// Game seconds a fight may last. A fight still undecided by then (nobody can deal damage,
    /// or nobody can reach anybody) ends as a loss, so the same enemies come back.
    static constexpr double FIGHT_TIME_LIMIT = 180;

    // Gold and experience of a kill by the enemy's level: the scene fills them from the bundled
    // sheets (gold, experience) through OnBalanceLoaded; a downloaded table replaces them.
    std::array<int, MAX_ENTITY_LEVEL> moneyMin{};
    std::array<int, MAX_ENTITY_LEVEL> moneyMax{};
    std::array<int, MAX_ENTITY_LEVEL> experienceMin{};
    std::array<int, MAX_ENTITY_LEVEL> experienceMax{};
    Camera* cam = nullptr;

    void Awake() override;

    /// Begins a fight from the lobby (the fight button).
    void StartFight();
    /// Ends the fight and starts the room routine for the outcome.
    void ResultGame(ResultGameType type);
    void KillEnemy(Entity* ent) override;
    int CountOfLiveEnemies() const override;
    float SkillMultiplier(SkillType type) const override;
    void OnPlayerLevelUp() override;
    void OnPlayerLevelReset() override;
    void PayAdReward(AdRewardType type) override;
    void PayNoAdReward(AdRewardType type) override;
    /// Interstitial ad after a fight, from the third level of a chapter on.
    void GameResultInterstitials(ResultGameType type);
    /// After a lost fight: the result interstitial, then back to the same room and enemies.
    void Replay();
    /// After a won fight: the result interstitial, then the walk into the next room.
    void NextLevel();
    void OnBalanceLoaded(const BalanceTable& data);
    void OnDataLoaded(SaveData data);

    /// The battle routine: re-aims both armies about every 0.2 s and decides win or loss.
    Routine AutoFight();

private:
    /// Takes a pickup from the pool (active), parents it under the HUD's collect panel and puts it
    /// at the killed unit's scattered screen point. Null when the pool has no such entry.
    GameObject* SpawnPickup(const char* poolName, Entity* ent);
};

}  // namespace vx
