#pragma once
#include "engine/scene/Scene.h"

namespace vx {

class BonusEntityPanel;
class BonusEntityReward;
class Button;
class CardInfoPanel;
class CollectionPanel;
class RectTransform;

/// The HUD parts of the card collection and the bonus offers.
struct CardsHud {
    CollectionPanel* collection = nullptr;  // on the lobby's collection entry ("CollectionButton")
    Button* collectionButton = nullptr;
    GameObject* cardsKnob = nullptr;  // the entry's badge
    CardInfoPanel* cardInfo = nullptr;
    BonusEntityPanel* bonusPanel = nullptr;
    BonusEntityReward* bonusReward = nullptr;
    RectTransform* leftAdEntity = nullptr;  // where declined offers fly to
    RectTransform* rightAdEntity = nullptr;
};

/// The lobby's collection entry with its badge, and the two side buttons that keep declined
/// bonus offers (fighters left, archers right), all under `lobby`.
void BuildLobbyCards(Scene& scene, Transform* lobby, CardsHud& cards);

/// The overlays under `root`: the collection window (two tabs with badges, ten cards each, the
/// opened-cards line), the enlarged card view and the bonus offer panel. Call after
/// BuildLobbyCards.
void BuildCardOverlays(Scene& scene, Transform* root, CardsHud& cards);

/// The short reminder of a side offer waiting since the last run, under `root`. Call after
/// BuildLobbyCards and before any overlay, so that an open overlay covers it.
void BuildBonusReminder(Scene& scene, Transform* root, const CardsHud& cards);

}  // namespace vx
