#pragma once
#include <array>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

class Camera;
class Entity;
class PlayerLevelController;
class SkillsController;

/// Runs one fight at a time: the game state, the player's gold, both armies, the automatic
/// battle and the rewards of every kill.
class GameController : public Singleton<GameController> {
public:
    static constexpr int MAX_ENTITY_LEVEL = 10;
    /// Game seconds a fight may last. A fight still undecided by then (nobody can deal damage,
    /// or nobody can reach anybody) ends as a loss, so the same enemies come back.
    static constexpr double FIGHT_TIME_LIMIT = 180;

    bool DebugMode = false;
    bool FreeWheel = false;
    PlayerLevelController* playerLevelController = nullptr;
    SkillsController* skillsController = nullptr;
    bool canUseRewardAd = true;
    GameState gameState = GameState::Lobby;
    ResultGameType resultType = ResultGameType::Lose;
    int moneyCount = 0;
    int moneyCountVisible = 0;
    int collectMoneyCount = 0;
    std::vector<Entity*> playerArmy;
    std::vector<Entity*> enemyArmy;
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
    /// Pays the rewards of a killed enemy: experience orbs and gold coins fly to the HUD.
    void KillEnemy(Entity* ent);
    /// Enemies of the current fight still alive.
    int CountOfLiveEnemies() const;
    /// Credits gold at once and saves.
    void CollectMoney(int count);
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
