#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/SaveData.h"
#include "game/core/Types.h"

namespace vx {

/// The player's level and experience in the current chapter, the level bar, and the count of
/// experience orbs still in the air.
class PlayerLevelController : public Behaviour {
public:
    Label* levelText = nullptr;
    Image* levelLine = nullptr;
    int _baseExperience = 100;
    float _levelCoefficient = 1.45f;
    int _experienceToNextLevel = 0;
    int _experienceToPrevLevel = 0;
    int currentLevel = 0;
    int currentExperience = 0;
    int recievedNewLevels = 0;
    int flyingOrbs = 0;

    void Awake() override;
    /// Experience total at which level k begins (single precision, half to even).
    int Need(int k) const;
    /// Called by an arriving orb.
    void CollectExperience(int count);
    /// Back to level 1 with 100 experience, all skills dropped (chapter change).
    void ResetLevel();
    /// Shows the level number and the share of the way to the next level on the top bar.
    void UpdateLevelBar();
    /// Raises the player level by one once the experience reaches the next threshold, and asks
    /// for a skill choice unless one is open already.
    void UpdateLevel();
    void OnBalanceLoaded(const BalanceTable& data);
    void OnDataLoaded(SaveData data);
};

}  // namespace vx
