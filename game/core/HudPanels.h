#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

class Camera;
class ResultPanel;
class CollectionPanel;
class BonusEntityPanel;

/// What the subsystems share of the HUD: its panels, labels and notices, the screen targets of
/// the flying pickups, and the few calls they make into it. It lives here, below every
/// subsystem, so that the board, the skills and the progression reach the HUD without including
/// the battle; UIController (game/battle/) completes it and registers under both names.
class HudPanels : public Singleton<HudPanels> {
public:
    GameObject* OverlayCanvas = nullptr;
    Camera* UICamera = nullptr;
    GameObject* debugPanel = nullptr;
    GameObject* collectionKnob = nullptr;
    Button* rewardBtn = nullptr;
    Label* levelText = nullptr;
    Label* moneyText = nullptr;
    GameObject* skillButtons = nullptr;
    RectTransform* balanceCoin = nullptr;
    RectTransform* experienceOrb = nullptr;
    RectTransform* resultCoins = nullptr;
    RectTransform* flyingSkill = nullptr;
    RectTransform* leftAdEntity = nullptr;
    RectTransform* rightAdEntity = nullptr;
    GameObject* noAdInfo = nullptr;
    GameObject* noEmptyCellsInfo = nullptr;
    /// A purchase for gold the player cannot pay.
    GameObject* notEnoughGoldInfo = nullptr;
    /// Shown for the whole run when the saved game exists but cannot be read: nothing is saved.
    GameObject* saveBlockedInfo = nullptr;
    /// Shown for the whole run when the preferences cannot be written: settings are not kept.
    GameObject* settingsNotKeptInfo = nullptr;
    GameObject* gameModesPanel = nullptr;
    ResultPanel* resultPanel = nullptr;
    Transform* collectPanel = nullptr;
    GameObject* lobbyPanel = nullptr;
    GameObject* inGamePanel = nullptr;
    GameObject* settingsPanel = nullptr;
    CollectionPanel* collectionPanel = nullptr;
    BonusEntityPanel* bonusEntityPanel = nullptr;

    /// Refreshes the top panel: level label, gold, game-modes button, collection marker.
    virtual void UpdateTopPanelInfo() = 0;
    /// Offers a bonus unit when the board has an empty cell; otherwise nothing.
    virtual void ShowBonusEntity(EntityType type, int level) = 0;
    /// True while the game-modes, settings or collection panel, the enlarged card, the bonus
    /// offer or a full-screen ad is open (the board ignores touches).
    virtual bool HaveOverlayPanel() const = 0;
    /// Opens the collection's enlarged card of a unit (`isNew`: a card just won by a merge).
    virtual void ShowCardInfo(EntityType type, int level, bool isNew) = 0;
};

}  // namespace vx
