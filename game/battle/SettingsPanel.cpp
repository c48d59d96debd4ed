#include "game/battle/SettingsPanel.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/battle/GameController.h"
#include "game/battle/UIController.h"
#include "game/board/MergeGrid.h"
#include "game/progression/ResultPanel.h"
#include "game/skills/SkillsController.h"

namespace vx {

namespace {
// The overlays open only while the board is idle: never in the middle of a drag or a drop.
bool BoardIdle() {
    MergeGrid* grid = MergeGrid::Instante;
    return !grid || (grid->canMove && !grid->isDrag);
}

// The skill picker holds the game paused until the player chooses. Its backdrop covers the
// settings button on screen, but a press that reaches it anyway (a script, a bot) must not open
// the settings: closing them would let the fight run on behind the picker (and taking a card
// under them would run the game under the settings).
bool SkillPickerOpen() {
    GameController* game = GameController::Instante;
    const SkillsController* skills = game ? game->skillsController : nullptr;
    return skills && skills->addSkillPanel && skills->addSkillPanel->activeInHierarchy();
}
}  // namespace

void SettingsPanel::OpenSettings() {
    if (!BoardIdle() || SkillPickerOpen()) return;
    UIController* ui = UIController::Instante;
    if (!ui) return;
    // Opening twice would remember the hidden panels as closed and lose them for good.
    if (ui->settingsPanel && ui->settingsPanel->activeSelf()) return;
    GameObject* result = ui->resultPanel ? ui->resultPanel->gameObject : nullptr;
    _settingsInGameOpened = ui->inGamePanel && ui->inGamePanel->activeInHierarchy();
    _settingsResultOpened = result && result->activeInHierarchy();
    if (ui->inGamePanel) ui->inGamePanel->SetActive(false);
    // The result screen keeps its state under the overlay (its claim, its title, its coins).
    if (_settingsResultOpened) ui->resultPanel->HideUnderOverlay();
    if (ui->settingsPanel) ui->settingsPanel->SetActive(true);
    // Game time stops: the fight, cooldowns, pickups and every game-time wait stand still.
    Time::timeScale() = 0;
}

void SettingsPanel::CloseSettings() {
    UIController* ui = UIController::Instante;
    if (ui) {
        if (_settingsInGameOpened && ui->inGamePanel) ui->inGamePanel->SetActive(true);
        if (_settingsResultOpened && ui->resultPanel) ui->resultPanel->ShowFromOverlay();
        if (ui->settingsPanel) ui->settingsPanel->SetActive(false);
    }
    Time::timeScale() = 1;
}

}  // namespace vx
