#include "game/progression/ExperienceOrb.h"

#include "game/battle/GameController.h"
#include "game/battle/UIController.h"
#include "game/progression/PlayerLevelController.h"

namespace vx {

RectTransform* ExperienceOrb::HudTarget() const {
    return UIController::Instante ? UIController::Instante->experienceOrb : nullptr;
}

void ExperienceOrb::Arrive() {
    GameController* game = GameController::Instante;
    if (game && game->playerLevelController) game->playerLevelController->CollectExperience(experienceCount);
}

}  // namespace vx
