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
    std::array<int, MAX_ENTITY_LEVEL> moneyMin{50, 100, 150, 200, 250, 300, 350, 400, 450, 500};
    std::array<int, MAX_ENTITY_LEVEL> moneyMax{74, 158, 248, 340, 434, 531, 629, 728, 829, 931};
    std::array<int, MAX_ENTITY_LEVEL> experienceMin{50, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    std::array<int, MAX_ENTITY_LEVEL> experienceMax{74, 158, 340, 531, 728, 931, 1138, 1348, 1561, 1777};
    Camera* cam = nullptr;

    void Awake() override;

    /// Begins a fight from the lobby (the fight button).
    void StartFight();
    /// Ends the fight and starts the room routine for the outcome.
    void ResultGame(ResultGameType type);
    /// Pays the rewards of a killed enemy: experience orbs and gold coins fly to the HUD.
    void KillEnemy(Entity* ent);
    int CountOfLiveEnemies() const;
    /// Credits gold at once and saves.
    void CollectMoney(int count);
    /// Interstitial ad after a fight, from the third level of a chapter on.
    void GameResultInterstitials(ResultGameType type);
    void Replay();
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
