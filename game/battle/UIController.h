#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/HudPanels.h"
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

/// The HUD's access point: completes the shared HudPanels (panels, labels, the screen targets
/// of the flying pickups) with the HUD's own behaviour.
class UIController : public Singleton<UIController, HudPanels> {
public:
    LevelButtonUnlock* gamemodesButton = nullptr;
    EntityHealthIndicatorController* healthIndicator = nullptr;

    /// Registers "UpdateTopPanelInfo" for delayed calls by name.
    UIController();
    void Awake() override;
    void Start() override;

    void UpdateTopPanelInfo() override;
    /// Hides the skill buttons and shows the result panel for the outcome.
    void ResultGame(ResultGameType type);
    void ShowBonusEntity(EntityType type, int level) override;
    bool HaveOverlayPanel() const override;
    void ShowCardInfo(EntityType type, int level, bool isNew) override;
    void OnDataLoaded(SaveData data);
};

}  // namespace vx
