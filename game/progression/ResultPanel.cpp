#include "game/progression/ResultPanel.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "game/ads/MediationAds.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"

namespace vx {

namespace {
void Show(GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}
}  // namespace

void ResultPanel::OnEnable() {
    showResultInterstitial = true;
    isCollected = false;
    isCompleted = false;
    Show(loseTitle, false);
    Show(winTitle, false);
    Show(nextBtn, false);
    Show(replayBtn, false);
    Show(noThanksBtn, true);
    // The battle's gold was credited while it ran; the panel shows what it came to.
    if (winMoneyText && GameController::Instante)
        winMoneyText->text = std::to_string(GameController::Instante->collectMoneyCount);
}

void ResultPanel::Result(ResultGameType type) {
    resultType = type;
    Show(winTitle, type == ResultGameType::Win);
    Show(loseTitle, type == ResultGameType::Lose);
}

void ResultPanel::NoThanks() {
    Show(noThanksBtn, false);
    if (resultType == ResultGameType::Win)
        NextLevel();
    else
        ReplayLevel();
}

void ResultPanel::NextLevel() {
    GameResultInterstitials();
    isCompleted = true;
    gameObject->SetActive(false);
    if (UIController* ui = UIController::Instante) Show(ui->inGamePanel, false);
}

void ResultPanel::ReplayLevel() {
    // Same steps as NextLevel: the level controller decides from the outcome where to go.
    NextLevel();
}

void ResultPanel::GameResultInterstitials() {
    LevelController* level = LevelController::Instante;
    // The first two levels of a chapter never show one.
    if (!level || level->currentLevel < 2 || !showResultInterstitial) return;
    if (winTitle && winTitle->activeInHierarchy())
        MediationAds::Instance().ShowInterstitial("Win_Level");
    else if (loseTitle && loseTitle->activeInHierarchy())
        MediationAds::Instance().ShowInterstitial("Lose_Level");
}

}  // namespace vx
