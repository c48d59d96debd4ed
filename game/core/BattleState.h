#pragma once
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/Types.h"
#include "game/core/Wallet.h"

namespace vx {

class Entity;
class PlayerLevelController;
class SkillsController;

/// What the subsystems share of the fight: the game state, both armies, the player's gold and
/// the rewarded-video lock, and the few calls they make into the fight. It lives here, below
/// every subsystem, so that the board, the skills, the progression and the ads reach it without
/// including the battle; GameController (game/battle/) completes it and registers under both
/// names.
class BattleState : public Singleton<BattleState> {
public:
    static constexpr int MAX_ENTITY_LEVEL = 10;

    bool DebugMode = false;
    bool FreeWheel = false;
    /// False while a rewarded video is under way: no second one starts.
    bool canUseRewardAd = true;
    GameState gameState = GameState::Lobby;
    ResultGameType resultType = ResultGameType::Lose;
    /// The player's gold.
    Wallet wallet;
    std::vector<Entity*> playerArmy;
    std::vector<Entity*> enemyArmy;
    PlayerLevelController* playerLevelController = nullptr;
    SkillsController* skillsController = nullptr;

    /// Pays the rewards of a killed enemy: experience orbs and gold coins fly to the HUD.
    virtual void KillEnemy(Entity* ent) = 0;
    /// Enemies of the current fight still alive.
    virtual int CountOfLiveEnemies() const = 0;
    /// The owned passive skills' multiplier of `type` (1 with no skills).
    virtual float SkillMultiplier(SkillType type) const = 0;
    /// The player reached a new level: the skills offer their choice.
    virtual void OnPlayerLevelUp() = 0;
    /// The player's level went back to the start: the skills are taken away.
    virtual void OnPlayerLevelReset() = 0;
    /// A rewarded video paid: hands its reward to whoever offered it.
    virtual void PayAdReward(AdRewardType type) = 0;
    /// A rewarded video ended without paying.
    virtual void PayNoAdReward(AdRewardType type) = 0;
};

}  // namespace vx
