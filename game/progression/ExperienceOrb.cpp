/*
 * Gives FlyingPickup its target, null without a HUD, and credits the orb's experience on arrival
 * if the battle state has a level controller.
 */
#include "game/progression/ExperienceOrb.h"

#include "game/core/BattleState.h"
#include "game/core/HudPanels.h"
#include "game/progression/PlayerLevelController.h"

namespace vx {

RectTransform* ExperienceOrb::HudTarget() const {
    return HudPanels::Instante ? HudPanels::Instante->experienceOrb : nullptr;
}

void ExperienceOrb::Arrive() {
    BattleState* game = BattleState::Instante;
    if (game && game->playerLevelController) game->playerLevelController->CollectExperience(experienceCount);
}

}  // namespace vx
