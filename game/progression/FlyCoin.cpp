#include "game/progression/FlyCoin.h"

#include "engine/core/Rounding.h"
#include "game/core/BattleState.h"
#include "game/core/HudPanels.h"

namespace vx {

RectTransform* FlyCoin::HudTarget() const {
    return HudPanels::Instante ? HudPanels::Instante->balanceCoin : nullptr;
}

void FlyCoin::Arrive() {
    if (BattleState* game = BattleState::Instante) game->wallet.ShowLanded(moneyCount);
    if (HudPanels* ui = HudPanels::Instante) ui->UpdateTopPanelInfo();
}

}  // namespace vx
