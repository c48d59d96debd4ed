#include "game/battle/UIController.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/MediationAds.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelButtonUnlock.h"
#include "game/battle/LevelController.h"
#include "game/board/MergeGrid.h"
#include "game/core/SaveLoad.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/CardInfoPanel.h"
#include "game/progression/CollectionPanel.h"
#include "game/progression/ResultPanel.h"

namespace vx {

// Built once: the top panel is refreshed on every landing coin, mid-fight.
const std::string NEW_FIGHTER_CARD_KEY = "have_new_card_fighter";
const std::string NEW_ARCHER_CARD_KEY = "have_new_card_archer";

UIController::UIController() {
    RegisterMethod("UpdateTopPanelInfo", [this] { UpdateTopPanelInfo(); });
}

void UIController::Awake() {
    Singleton<UIController, HudPanels>::Awake();
    SaveLoad::onLoaded().Subscribe(
        this, [this](::vx::SaveData d) { OnDataLoaded(d); }, SaveLoad::LOAD_UI);
}

void UIController::Start() {
    if (rewardBtn) {
        rewardBtn->onClick.RemoveAllListeners();
        rewardBtn->onClick.AddListener([] {
            if (MediationAds* ads = MediationAds::Instance)
                ads->ShowRewardedAd("AddCoins", AdRewardType::AddCoins);
        });
    }
    if (debugPanel) {
        GameController* game = GameController::Instante;
        debugPanel->SetActive(game && game->DebugMode);
    }
}

void UIController::OnDataLoaded(SaveData data) {
    (void)data;
    // Slightly later, so that every other subscriber has restored its state from the save.
    Invoke("UpdateTopPanelInfo", 0.01f);
}

void UIController::UpdateTopPanelInfo() {
    if (gamemodesButton) gamemodesButton->UpdateState();
    // The level number within the chapter, counted from 1.
    if (levelText && LevelController::Instante)
        levelText->text = "LEVEL " + std::to_string(LevelController::Instante->currentLevel + 1);
    if (moneyText && GameController::Instante)
        moneyText->text = std::to_string(GameController::Instante->wallet.Visible());
    if (collectionKnob) {
        const PreferenceStore& prefs = PreferenceStore::Instance();
        const bool newCards =
            prefs.GetInt(NEW_FIGHTER_CARD_KEY, 0) >= 1 || prefs.GetInt(NEW_ARCHER_CARD_KEY, 0) >= 1;
        collectionKnob->SetActive(newCards);
    }
}

void UIController::ResultGame(ResultGameType type) {
    if (skillButtons) skillButtons->SetActive(false);
    if (!resultPanel) return;
    resultPanel->gameObject->SetActive(true);
    resultPanel->Result(type);
}

void UIController::ShowBonusEntity(EntityType type, int level) {
    // A bonus unit needs a free cell to land on; with a full board no offer is made.
    MergeGrid* grid = MergeGrid::Instante;
    if (!grid || !grid->HaveEmptySlots() || !bonusEntityPanel) return;
    bonusEntityPanel->gameObject->SetActive(true);
    bonusEntityPanel->InitializeEntity(type, level - 1);
}

void UIController::ShowCardInfo(EntityType type, int level, bool isNew) {
    if (collectionPanel) collectionPanel->ShowCardInfo(type, level, isNew);
}

bool UIController::HaveOverlayPanel() const {
    if (MediationAds::FullScreenAdShowing()) return true;
    if (gameModesPanel && gameModesPanel->activeInHierarchy()) return true;
    if (settingsPanel && settingsPanel->activeInHierarchy()) return true;
    if (collectionPanel && collectionPanel->panel && collectionPanel->panel->activeInHierarchy()) return true;
    // The enlarged card and the bonus offer are answered first: a merge made beneath them would
    // replace the card on screen and lose the offer its closing brings.
    if (collectionPanel && collectionPanel->cardInfoPanel &&
        collectionPanel->cardInfoPanel->gameObject->activeInHierarchy())
        return true;
    return bonusEntityPanel && bonusEntityPanel->gameObject->activeInHierarchy();
}

}  // namespace vx
