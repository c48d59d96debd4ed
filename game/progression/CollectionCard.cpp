/*
 * Shows one card as owned or locked according to a stored flag, and opens the shared card view on
 * a press. The state is read again on each enable, so a card unlocked while hidden is right when
 * it next appears.
 */
#include "game/progression/CollectionCard.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/board/Entity.h"
#include "game/core/HudPanels.h"
#include "game/core/ObjectPooling.h"
#include "game/progression/CollectionPanel.h"

namespace vx {

std::string CollectionCard::OwnedKey(EntityType type, int level) {
    return fmt::format("HaveCard_{0}LVL{1}", ToString(type), level);
}

bool CollectionCard::IsOwned(EntityType type, int level) {
    // A missing key reads as 0, so a card is locked until its flag is exactly 1.
    return PreferenceStore::Instance().GetInt(OwnedKey(type, level), 0) == 1;
}

void CollectionCard::UpdateState() {
    if (IsOwned(entityType, entityLevel)) {
        // The numbers come from a resting pooled body, which carries the table's values.
        ObjectPooling* pool = ObjectPooling::Instante;
        GameObject* body = pool ? pool->GetObject(EntityPoolName(entityType, entityLevel), false) : nullptr;
        const Entity* unit = body ? body->GetComponent<Entity>() : nullptr;
        // Without a pooled body the labels keep their text, but the lock still comes off:
        // ownership does not depend on the pool.
        if (unit) {
            if (damageText) damageText->text = std::to_string(unit->damage);
            if (healthText) healthText->text = std::to_string(unit->health);
        }
        if (lockedPanel) lockedPanel->SetActive(false);
    } else {
        if (damageText) damageText->text = "???";
        if (healthText) healthText->text = "???";
        if (lockedPanel) lockedPanel->SetActive(true);
    }
}

void CollectionCard::OnClick() {
    HudPanels* ui = HudPanels::Instante;
    // Passing false means that closing the view flies no card and offers no bonus unit.
    if (ui && ui->collectionPanel) ui->collectionPanel->ShowCardInfo(entityType, entityLevel, false);
}

}  // namespace vx
