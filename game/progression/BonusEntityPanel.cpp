#include "game/progression/BonusEntityPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/Advertising.h"
#include "game/ads/MediationAds.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/core/HudPanels.h"
#include "game/core/ObjectPooling.h"
#include "game/progression/BonusEntityReward.h"
#include "game/progression/CollectionCard.h"
#include "game/progression/FlyBonusEntity.h"

namespace vx {

namespace {
constexpr int ACTIVE = AnimatorHash("Active");
constexpr int UNACTIVE = AnimatorHash("Unactive");

}  // namespace

BonusEntityPanel* BonusEntityPanel::Find() {
    if (Instante) return Instante;
    HudPanels* ui = HudPanels::Instante;
    return ui ? ui->bonusEntityPanel : nullptr;
}

void BonusEntityPanel::Update() {
    const bool ready = Advertising::CanOfferRewardedVideo();
    if (claimBtn) claimBtn->sprite = claimButtonSprites[ready ? 0 : 1];
    if (claimBtnAnim) {
        // The other trigger is cleared: one left set would pull the look back a frame later.
        claimBtnAnim->ResetTrigger(ready ? UNACTIVE : ACTIVE);
        claimBtnAnim->SetTrigger(ready ? ACTIVE : UNACTIVE);
    }
}

void BonusEntityPanel::InitializeEntity(EntityType type, int level) {
    entityType = type;
    entityLevel = level;
    const CollectionCard* card = nullptr;
    for (const CollectionCard* c : allCollectionCards) {
        if (c && c->entityType == type && c->entityLevel == level) {
            card = c;
            break;
        }
    }
    if (!card) return;  // the panel keeps what it showed before
    if (entityImage) entityImage->sprite = card->infoSprite;
    ObjectPooling* pool = ObjectPooling::Instante;
    GameObject* body = pool ? pool->GetObject(EntityPoolName(type, level), false) : nullptr;
    const Entity* unit = body ? body->GetComponent<Entity>() : nullptr;
    if (!unit) return;
    if (damageText) damageText->text = std::to_string(unit->damage);
    if (healthText) healthText->text = std::to_string(unit->health);
    if (nameText) nameText->text = std::string(ToString(type)) + "  LEVEL " + std::to_string(level);
}

void BonusEntityPanel::GetIt() {
    if (!Advertising::CanOfferRewardedVideo()) {
        if (HudPanels* ui = HudPanels::Instante; ui && ui->noAdInfo) ui->noAdInfo->SetActive(true);
        return;
    }
    // Every offer can be claimed here, the level-2 one of a new level-3 card too: a claim button
    // that silently does nothing would read as a broken game.
    if (MediationAds* ads = MediationAds::Instance) ads->ShowRewardedAd("", AdRewardType::BonusEntity);
}

void BonusEntityPanel::NoThanks() {
    HudPanels* ui = HudPanels::Instante;
    ObjectPooling* pool = ObjectPooling::Instante;
    if (ui && pool && ui->lobbyPanel) {
        if (GameObject* flyObj = pool->GetObject("FlyBonusEntity", true)) {
            if (FlyBonusEntity* fly = flyObj->GetComponent<FlyBonusEntity>()) {
                fly->tr->SetParent(ui->lobbyPanel->transform, false);
                fly->tr->SetPosition(transform->position());
                if (entityImage) fly->img->sprite = entityImage->sprite;
                fly->Initialize(entityType == EntityType::Archer ? ui->rightAdEntity : ui->leftAdEntity);
            } else {
                flyObj->SetActive(false);
            }
        }
    }
    gameObject->SetActive(false);
    if (BonusEntityReward* reward = BonusEntityReward::Instante)
        reward->ShowRewardEntity(entityType, entityLevel);
}

void BonusEntityPanel::OnAdComplete() {
    gameObject->SetActive(false);
    // The side keeper places the unit: it stays in the scene, so it can wait out a drop that is
    // still animating (the drop's empty target cell would otherwise take the unit and lose it).
    if (BonusEntityReward* reward = BonusEntityReward::Instante) {
        reward->PlaceEntity(entityType, entityLevel);
        reward->DisableAd(entityType);
        return;
    }
    // A scene without side buttons: place at once and forget any stored offer of the type.
    if (MergeGrid* grid = MergeGrid::Instante) grid->AddEntity(entityType, entityLevel, false, -1, true);
    PreferenceStore::Instance().DeleteKey(BonusEntityReward::OfferKey(entityType));
}

void BonusEntityPanel::OnAdFail() {
    gameObject->SetActive(false);
}

}  // namespace vx
