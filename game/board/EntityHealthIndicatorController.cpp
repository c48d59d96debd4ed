/*
 * Fills a fight with pooled health bars and takes them back afterwards. SpawnIndicators walks the
 * player's army, then the enemy's, and each bar it obtains is also recorded in allIndicators. That
 * list is what DisableIndicators works from, so a bar missing from it would not be collected.
 */
#include "game/board/EntityHealthIndicatorController.h"

#include "game/board/EntityHealthIndicator.h"
#include "game/core/BattleState.h"
#include "game/core/ObjectPooling.h"

namespace vx {

void EntityHealthIndicatorController::SpawnIndicators() {
    BattleState* game = BattleState::Instante;
    if (!game) return;
    auto spawn = [this](const std::vector<Entity*>& army, Color color) {
        for (Entity* unit : army) {
            EntityHealthIndicator* bar = SpawnIndicator();
            // Ends the loop for this army only; the other army is still tried.
            if (!bar) return;  // the pool has said what it is missing
            bar->SetColor(color);
            bar->SetTarget(unit);
        }
    };
    spawn(game->playerArmy, playerColor);
    spawn(game->enemyArmy, enemyColor);
}

EntityHealthIndicator* EntityHealthIndicatorController::SpawnIndicator() {
    ObjectPooling* pool = ObjectPooling::Instante;
    GameObject* go = pool ? pool->GetObject("HealthIndicator", true) : nullptr;
    if (!go) return nullptr;
    go->transform->SetParent(parent);
    auto* bar = go->GetComponent<EntityHealthIndicator>();
    // An object without the bar component is switched off and never listed.
    if (!bar) {
        go->SetActive(false);
        return nullptr;
    }
    allIndicators.push_back(bar);
    return bar;
}

void EntityHealthIndicatorController::DisableIndicators() {
    Transform* poolParent = ObjectPooling::Instante ? ObjectPooling::Instante->objectParent : nullptr;
    for (EntityHealthIndicator* bar : allIndicators) {
        // A bar whose unit died is already back in the pool; this only tidies it up again.
        bar->transform->SetParent(poolParent);
        bar->gameObject->SetActive(false);
    }
    // Emptied so that the next fight's list starts without this fight's bars.
    allIndicators.clear();
}

}  // namespace vx
