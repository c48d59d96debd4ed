#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Types.h"

namespace vx {

class CardInfoPanel;
class CollectionCard;

/// The card collection: one card per unit type and level, browsed in two tabs (fighters,
/// archers). Badges count the cards unlocked since their tab was last looked at; the lobby's
/// collection entry shows a badge while either count is above 0. The card view opens from a card
/// and, as a new card, after a first-time merge.
class CollectionPanel : public Behaviour {
public:
    GameObject* panel = nullptr;  // the collection window
    GameObject* fighterCollection = nullptr;
    GameObject* archerCollection = nullptr;
    GameObject* fighterKnob = nullptr;
    GameObject* archerKnob = nullptr;
    GameObject* cardsKnob = nullptr;
    Label* fighterKnobText = nullptr;
    Label* archerKnobText = nullptr;
    Label* openedCardsInfo = nullptr;
    CardInfoPanel* cardInfoPanel = nullptr;
    Image* fighterBtn = nullptr;
    Image* archerBtn = nullptr;
    std::string fighterActive, fighterUnactive;
    std::string archerActive, archerUnactive;
    std::vector<CollectionCard*> allCollectionCards;

    static constexpr const char* NEW_FIGHTER_CARDS_KEY = "have_new_card_fighter";
    static constexpr const char* NEW_ARCHER_CARDS_KEY = "have_new_card_archer";

    /// Both level-1 cards are owned from the first run.
    void Awake() override;
    void OnEnable() override;

    /// Opens the window, unless the board is busy (a drop animating or a unit held).
    void OpenCollectionPanel();
    void CloseCollectionPanel();
    /// Shows a tab; its new-card count goes back to 0.
    void OpenFighterCollection();
    void OpenArcherCollection();
    /// Opens the card view for a type and level; `isNewCard` for a card just unlocked.
    void ShowCardInfo(EntityType type, int entityLevel, bool isNewCard);

    /// Clears the count of the tab on show, writes both badges, refreshes the lobby's badge.
    void UpdateKnob();
    /// Shows the collection badge while either count is 1 or more.
    void UpdateCardsKnob();
    /// "you opened {0} cards out of {1}".
    void UpdateTotalOpenedCards();

    /// Cards owned of both types, levels 1 to 10.
    static int OpenedCards();
    /// The new-card count of a type ("have_new_card_fighter" or "have_new_card_archer").
    static std::string NewCardsKey(EntityType type);
};

}  // namespace vx
