#include "game/skills/SkillsController.h"

#include "engine/core/Log.h"
#include "game/battle/GameController.h"
#include "game/core/DebugBalance.h"
#include "game/progression/PlayerLevelController.h"
#include "game/session/SaveLoadManager.h"

namespace vx {

void SkillsController::Awake() {
    DebugBalance::onLoaded.Subscribe(this, [this](const BalanceTable& t) { OnBalanceLoaded(t); });
    SaveLoadManager::onLoaded.Subscribe(this, [this](::vx::SaveData d) { OnDataLoaded(d); });
}

float SkillsController::GetMultiplier(SkillType type) const {
    // No passive skill can be owned yet (there are no skill assets in this build), so every
    // multiplier is the neutral 1. Owned skills will answer from their level here.
    (void)type;
    return 1.0f;
}

void SkillsController::ResetCooldown() {
    // Nothing to make ready: no active skill can be owned yet.
}

void SkillsController::ResetSkills() {
    currentActiveSkills.clear();
    currentPassiveSkills.clear();
}

void SkillsController::ReceiveNewLevel() {
    newLevelsReceived += 1;
    // The skill picker does not exist yet. Rather than leave the level-up pending forever (the
    // player level would then never hand over another one), answer it at once as a declined
    // choice, so the game never waits for a picker that cannot open.
    GameController* game = GameController::Instante;
    if (game && game->playerLevelController) game->playerLevelController->recievedNewLevels -= 1;
}

void SkillsController::SelectSkills(bool rewarded) {
    (void)rewarded;
    // No picker to open; the game keeps running (the time scale is left alone).
    Log::Info("Skill picker not available");
}

void SkillsController::OnBalanceLoaded(const BalanceTable& data) {
    // The skill values per level live on the skill assets, which this build does not have yet.
    (void)data;
}

void SkillsController::OnDataLoaded(SaveData data) {
    // Saved skills are matched to skill assets by type; without assets there is nothing to
    // restore, so the saved lists are left untouched in the file until the assets exist.
    (void)data;
}

}  // namespace vx
