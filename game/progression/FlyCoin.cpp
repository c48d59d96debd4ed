#include "game/progression/FlyCoin.h"

#include "engine/core/Rounding.h"
#include "game/battle/GameController.h"
#include "game/battle/UIController.h"

namespace vx {

RectTransform* FlyCoin::HudTarget() const {
    return UIController::Instante ? UIController::Instante->balanceCoin : nullptr;
}

void FlyCoin::Arrive() {
    if (GameController* game = GameController::Instante)
        game->moneyCountVisible = SaturatingAdd(game->moneyCountVisible, moneyCount);
    if (UIController* ui = UIController::Instante) ui->UpdateTopPanelInfo();
}

}  // namespace vx
