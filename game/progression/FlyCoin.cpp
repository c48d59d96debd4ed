/*
 * Splits an amount over several flying coins and shows each share in the wallet as its coin lands.
 * Send gives each coin its share, HudTarget names the end of the flight, and Arrive reports the
 * share through ShowLanded.
 */
#include "game/progression/FlyCoin.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/scene/GameObject.h"
#include "game/core/BattleState.h"
#include "game/core/HudPanels.h"
#include "game/core/ObjectPooling.h"

namespace vx {

RectTransform* FlyCoin::HudTarget() const {
    return HudPanels::Instante ? HudPanels::Instante->balanceCoin : nullptr;
}

void FlyCoin::Arrive() {
    if (BattleState* game = BattleState::Instante) game->wallet.ShowLanded(moneyCount);
    if (HudPanels* ui = HudPanels::Instante) ui->UpdateTopPanelInfo();
}

void FlyCoin::Send(int amount, int coins, Vector3 from) {
    // No more coins than the amount, so that no coin carries 0, but at least one: an amount of 0
    // still sends a single coin.
    coins = std::max(1, std::min(coins, amount));
    ObjectPooling* pool = ObjectPooling::Instante;
    HudPanels* ui = HudPanels::Instante;
    int remaining = amount;
    for (int k = 0; k < coins; ++k) {
        // The last coin takes what the division leaves, so the shares add up to the amount: 10
        // over 3 coins gives 3, 3 and 4.
        const int share = k == coins - 1 ? remaining : amount / coins;
        GameObject* coin = pool ? pool->GetObject("FlyCoin", true) : nullptr;
        if (!coin) {
            // A coin that cannot fly lands at once.
            if (BattleState* game = BattleState::Instante) game->wallet.ShowLanded(share);
        } else {
            if (ui && ui->collectPanel) coin->transform->SetParent(ui->collectPanel);
            coin->transform->SetPosition(
                {from.x + Random::Range(-40.0f, 40.0f), from.y + Random::Range(-20.0f, 20.0f), from.z});
            if (FlyCoin* fly = coin->GetComponent<FlyCoin>()) fly->moneyCount = share;
        }
        remaining -= share;
    }
    if (ui) ui->UpdateTopPanelInfo();
}

}  // namespace vx
