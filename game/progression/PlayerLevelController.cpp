#include "game/progression/PlayerLevelController.h"

#include <cmath>
#include <string>

#include "engine/core/Rounding.h"
#include "game/core/BalanceRead.h"
#include "game/core/BattleState.h"
#include "game/core/DebugBalance.h"
#include "game/core/SaveLoad.h"
#include "game/core/SavedValueLimits.h"

namespace vx {

void PlayerLevelController::Awake() {
    DebugBalance::onLoaded().Subscribe(this, [this](const BalanceTable& t) { OnBalanceLoaded(t); });
    SaveLoad::onLoaded().Subscribe(
        this, [this](::vx::SaveData d) { OnDataLoaded(d); }, SaveLoad::LOAD_PLAYER_LEVEL);
}

int PlayerLevelController::Need(int k) const {
    // Levels 0 and 1 both begin at the base itself; the curve only applies from level 2 on.
    if (k <= 1) return _baseExperience;
    // Single precision throughout, so the thresholds match the designers' sheet exactly
    // (level 2 begins at round(210.25) = 210, not at a double-precision neighbour).
    const float power = std::pow(_levelCoefficient, static_cast<float>(k));
    const float product = power * static_cast<float>(_baseExperience);
    return RoundToInt(product);
}

void PlayerLevelController::CollectExperience(int count) {
    flyingOrbs -= 1;
    currentExperience = SaturatingAdd(currentExperience, count);
    UpdateLevel();
    UpdateLevelBar();
    SaveLoad::SaveData();
}

void PlayerLevelController::UpdateLevel() {
    if (currentExperience < _experienceToNextLevel || currentLevel >= SavedValueLimits::MAX_PLAYER_LEVEL)
        return;
    // One level per call: an orb that crosses two thresholds leaves the second level-up to the
    // next arriving orb, so each choice of skills is offered on its own.
    recievedNewLevels += 1;
    currentLevel += 1;
    _experienceToPrevLevel = Need(currentLevel);
    _experienceToNextLevel = Need(currentLevel + 1);
    // With a choice already open the skills controller offers the next one when it is answered.
    if (recievedNewLevels <= 1) {
        BattleState* game = BattleState::Instante;
        if (game) game->OnPlayerLevelUp();
    }
}

void PlayerLevelController::UpdateLevelBar() {
    if (levelText) levelText->text = "level " + std::to_string(currentLevel);
    if (!levelLine) return;
    const float prev = static_cast<float>(_experienceToPrevLevel);
    const float next = static_cast<float>(_experienceToNextLevel);
    const float span = next - prev;
    float fill;
    if (span != 0) {
        fill = (static_cast<float>(currentExperience) - prev) / span;
    } else {
        // A flat curve (coefficient 1) has no span to divide by: the bar is full once the next
        // threshold is reached and empty before.
        fill = currentExperience >= _experienceToNextLevel ? 1.0f : 0.0f;
    }
    if (fill < 0) fill = 0;
    if (fill > 1) fill = 1;
    levelLine->fillAmount = fill;
}

void PlayerLevelController::ResetLevel() {
    currentLevel = 1;
    currentExperience = 100;  // a fixed start, not the base: a higher base shows an empty bar
    const float squared = _levelCoefficient * _levelCoefficient;
    _experienceToNextLevel = RoundToInt(squared * static_cast<float>(_baseExperience));
    _experienceToPrevLevel = Need(1);
    BattleState* game = BattleState::Instante;
    if (game) game->OnPlayerLevelReset();
    UpdateLevelBar();
    SaveLoad::SaveData();
}

void PlayerLevelController::OnBalanceLoaded(const BalanceTable& data) {
    // The thresholds are computed when the level is set, not here.
    ReadBalanceInt(data, "BASE XP", _baseExperience);
    ReadBalance(data, "XP COEFFICIENT", _levelCoefficient);
}

void PlayerLevelController::OnDataLoaded(SaveData saveData) {
    currentLevel = saveData.currentPlayerLevel;
    currentExperience = saveData.currentPlayerExperience;
    _experienceToNextLevel = Need(currentLevel + 1);
    _experienceToPrevLevel = Need(currentLevel);
    UpdateLevelBar();
}

}  // namespace vx
