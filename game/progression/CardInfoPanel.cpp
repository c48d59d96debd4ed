#include "game/progression/CardInfoPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "game/core/HudPanels.h"
#include "game/core/ObjectPooling.h"
#include "game/progression/CollectionPanel.h"
#include "game/progression/FlyCard.h"

namespace vx {

void CardInfoPanel::ShowInfo(const std::string& infoSprite, const std::string& flySprite, EntityType type,
                             int level, int damage, int health, bool newCard) {
    flyCardSprite = flySprite;
    entityType = type;
    entityLevel = level;
    isNewCard = newCard;
    if (infoImg) infoImg->sprite = infoSprite;
    if (newCardParticle) newCardParticle->SetActive(newCard);
    if (damageText) damageText->text = std::to_string(damage);
    if (healthText) healthText->text = std::to_string(health);
    if (nameText) nameText->text = std::string(ToString(type)) + "  LEVEL " + std::to_string(level);
    if (buttonText) buttonText->text = newCard ? "Get it!" : "OK";
    if (newCardTitle) newCardTitle->SetActive(newCard);
}

void CardInfoPanel::CloseCardInfo() {
    HudPanels* ui = HudPanels::Instante;
    if (isNewCard && ui) {
        ObjectPooling* pool = ObjectPooling::Instante;
        if (!flyCardSprite.empty() && pool && ui->lobbyPanel && ui->collectionPanel) {
            if (GameObject* fly = pool->GetObject("FlyCard", true)) {
                if (FlyCard* card = fly->GetComponent<FlyCard>()) {
                    card->tr->SetParent(ui->lobbyPanel->transform, false);
                    // The view's picture is where the card was seen; the view's centre otherwise.
                    Transform* from = infoImg ? infoImg->transform : transform;
                    card->tr->SetPosition(from->position());
                    card->img->sprite = flyCardSprite;
                    card->Initialize(static_cast<RectTransform*>(ui->collectionPanel->transform));
                } else {
                    fly->SetActive(false);
                }
            }
        }
        // The collection entry's badge counts the card from now on, not only from the next
        // refresh of the lobby.
        ui->UpdateTopPanelInfo();
        // The new card of a strong unit offers one of the level below for a video.
        if (entityLevel > 2) ui->ShowBonusEntity(entityType, entityLevel);
    }
    gameObject->SetActive(false);
}

}  // namespace vx
