#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

class Camera;
class LevelButtonUnlock;
class EntityHealthIndicatorController;
class ResultPanel;
class CollectionPanel;
class BonusEntityPanel;

/// The HUD's access point: panels, labels and the screen targets of the flying pickups.
class UIController : public Singleton<UIController> {
public:
    GameObject* OverlayCanvas = nullptr;
    Camera* UICamera = nullptr;
    GameObject* debugPanel = nullptr;
    LevelButtonUnlock* gamemodesButton = nullptr;
    GameObject* collectionKnob = nullptr;
    EntityHealthIndicatorController* healthIndicator = nullptr;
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
    /// Shown for the whole run when the saved game exists but cannot be read: nothing is saved.
    GameObject* saveBlockedInfo = nullptr;
    GameObject* gameModesPanel = nullptr;
    ResultPanel* resultPanel = nullptr;
    Transform* collectPanel = nullptr;
    GameObject* lobbyPanel = nullptr;
    GameObject* inGamePanel = nullptr;
    GameObject* settingsPanel = nullptr;
    CollectionPanel* collectionPanel = nullptr;
    BonusEntityPanel* bonusEntityPanel = nullptr;

    /// Registers "UpdateTopPanelInfo" for delayed calls by name.
    UIController();
    void Awake() override;
    void Start() override;

    /// Refreshes the top panel: level label, gold, game-modes button, collection marker.
    void UpdateTopPanelInfo();
    /// Hides the skill buttons and shows the result panel for the outcome.
    void ResultGame(ResultGameType type);
    /// Offers a bonus unit when the board has an empty cell; otherwise nothing.
    void ShowBonusEntity(EntityType type, int level);
    /// True while the game-modes, settings or collection panel, the enlarged card, the bonus
    /// offer or a full-screen ad is open (the board ignores touches).
    bool HaveOverlayPanel() const;
    void OnDataLoaded(SaveData data);
};

}  // namespace vx
