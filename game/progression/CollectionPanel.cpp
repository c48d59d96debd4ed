/*
 * Runs the card window with its two tabs and the stored count of new cards for each type. Opening
 * a tab sets its count to 0; UpdateKnob then writes both badges and has HudPanels refresh the
 * lobby. ShowCardInfo takes the pictures from the matching card and the numbers from a pooled
 * unit, and hands both to the card view. Badges and totals are worked out from the preferences,
 * not from the card objects.
 */
#include "game/progression/CollectionPanel.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/core/BattleState.h"
#include "game/core/HudPanels.h"
#include "game/core/ObjectPooling.h"
#include "game/progression/CardInfoPanel.h"
#include "game/progression/CollectionCard.h"

namespace vx {

namespace {

// Null counts as hidden, and so does a tab whose parent is inactive, even if its own active flag
// is set.
bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy();
}

}  // namespace

// Any type other than Archer gets the fighter key.
std::string CollectionPanel::NewCardsKey(EntityType type) {
    return type == EntityType::Archer ? NEW_ARCHER_CARDS_KEY : NEW_FIGHTER_CARDS_KEY;
}

int CollectionPanel::OpenedCards() {
    int opened = 0;
    for (EntityType type : {EntityType::Fighter, EntityType::Archer}) {
        for (int level = 1; level <= BattleState::MAX_ENTITY_LEVEL; ++level)
            opened += CollectionCard::IsOwned(type, level) ? 1 : 0;
    }
    return opened;
}

void CollectionPanel::Awake() {
    PreferenceStore& prefs = PreferenceStore::Instance();
    for (EntityType type : {EntityType::Fighter, EntityType::Archer}) {
        const std::string key = CollectionCard::OwnedKey(type, 1);
        // Written only when the key is absent, so a stored value is left alone on later runs.
        if (!prefs.HasKey(key)) prefs.SetInt(key, 1);
    }
    UpdateCardsKnob();
}

void CollectionPanel::OnEnable() {
    UpdateCardsKnob();
}

void CollectionPanel::UpdateCardsKnob() {
    const PreferenceStore& prefs = PreferenceStore::Instance();
    const bool anyNew =
        prefs.GetInt(NEW_FIGHTER_CARDS_KEY, 0) >= 1 || prefs.GetInt(NEW_ARCHER_CARDS_KEY, 0) >= 1;
    SetActiveIfPresent(cardsKnob, anyNew);
}

void CollectionPanel::OpenCollectionPanel() {
    MergeGrid* grid = MergeGrid::Instante;
    // A scene without a grid has no drop or drag to wait for, so the window opens there.
    if (grid && (!grid->canMove || grid->isDrag)) return;
    SetActiveIfPresent(panel, true);
    // Must follow the activation above: UpdateKnob clears the count only of a tab that is visible
    // in the hierarchy.
    UpdateKnob();
    UpdateTotalOpenedCards();
}

void CollectionPanel::CloseCollectionPanel() {
    SetActiveIfPresent(panel, false);
}

void CollectionPanel::OpenFighterCollection() {
    SetActiveIfPresent(fighterCollection, true);
    SetActiveIfPresent(archerCollection, false);
    if (fighterBtn) fighterBtn->sprite = fighterActive;
    if (archerBtn) archerBtn->sprite = archerUnactive;
    // Cleared here directly, so the count goes to 0 even when the tab is not visible and
    // UpdateKnob would leave it.
    PreferenceStore::Instance().SetInt(NEW_FIGHTER_CARDS_KEY, 0);
    UpdateKnob();
}

void CollectionPanel::OpenArcherCollection() {
    SetActiveIfPresent(archerCollection, true);
    SetActiveIfPresent(fighterCollection, false);
    if (fighterBtn) fighterBtn->sprite = fighterUnactive;
    if (archerBtn) archerBtn->sprite = archerActive;
    PreferenceStore::Instance().SetInt(NEW_ARCHER_CARDS_KEY, 0);
    UpdateKnob();
}

void CollectionPanel::UpdateKnob() {
    PreferenceStore& prefs = PreferenceStore::Instance();
    // The tab in view has been seen: its cards are new no more.
    if (Shown(fighterCollection)) prefs.SetInt(NEW_FIGHTER_CARDS_KEY, 0);
    if (Shown(archerCollection)) prefs.SetInt(NEW_ARCHER_CARDS_KEY, 0);
    // Read after the clearing above. With 2 new fighters, 1 new archer and the fighter tab in
    // view, the counts are 0 and 1, and only the archer badge stays.
    const int fighters = prefs.GetInt(NEW_FIGHTER_CARDS_KEY, 0);
    const int archers = prefs.GetInt(NEW_ARCHER_CARDS_KEY, 0);
    if (fighterKnobText) fighterKnobText->text = std::to_string(fighters);
    if (archerKnobText) archerKnobText->text = std::to_string(archers);
    SetActiveIfPresent(fighterKnob, fighters >= 1);
    SetActiveIfPresent(archerKnob, archers >= 1);
    if (HudPanels* ui = HudPanels::Instante) ui->UpdateTopPanelInfo();
}

void CollectionPanel::UpdateTotalOpenedCards() {
    if (!openedCardsInfo) return;
    // The total is two types times the number of levels: with 10 levels and just the level-1 cards
    // owned, the text says 2 out of 20.
    openedCardsInfo->text =
        fmt::format("you opened {0} cards out of {1}", OpenedCards(), 2 * BattleState::MAX_ENTITY_LEVEL);
}

void CollectionPanel::ShowCardInfo(EntityType type, int entityLevel, bool isNewCard) {
    const CollectionCard* card = nullptr;
    for (const CollectionCard* c : allCollectionCards) {
        if (c && c->entityType == type && c->entityLevel == entityLevel) {
            card = c;
            break;
        }
    }
    if (!card) {
        Log::Warning(fmt::format("Missing collection card: {0}LVL{1}", ToString(type), entityLevel));
        return;
    }
    ObjectPooling* pool = ObjectPooling::Instante;
    GameObject* body = pool ? pool->GetObject(EntityPoolName(type, entityLevel), false) : nullptr;
    const Entity* unit = body ? body->GetComponent<Entity>() : nullptr;
    // Tested before the view is activated, so a failed lookup does not bring up the view with an
    // earlier card's data.
    if (!unit || !cardInfoPanel) return;  // the pool has said what it is missing
    cardInfoPanel->gameObject->SetActive(true);
    cardInfoPanel->ShowInfo(card->infoSprite, card->flyCardSprite, type, entityLevel, unit->damage,
                            unit->health, isNewCard);
}

}  // namespace vx
