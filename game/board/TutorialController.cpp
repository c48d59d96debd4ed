#include "game/board/TutorialController.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "game/board/BuyEntityButton.h"
#include "game/core/BattleState.h"

namespace vx {

namespace {

const std::string TUTORIAL_KEY = "first_tutorial";

void Interactable(Button* button, bool value) {
    if (button) button->interactable = value;
}

}  // namespace

void TutorialController::Start() {
    if (PreferenceStore::Instance().HasKey(TUTORIAL_KEY)) return;
    // A new player: only the fighter purchase is open, and a hand points at it.
    _currentStep = 0;
    SetActiveIfPresent(_buyFighterHand, true);
    Interactable(_startFightBtn, false);
    Interactable(_collectionBtn, false);
    Interactable(_buyArcherBtn, false);
    Interactable(_settingsBtn, false);
    Interactable(_buyFighterBtn, true);
    for (Button* button : _otherLobbyButtons) Interactable(button, false);
    ShowStepLine();
}

const char* TutorialController::StepLine(int step) {
    switch (step) {
        case 0:
            return "Buy a fighter";
        case 1:
            return "Drag it onto the same fighter to merge";
        case 2:
            return "Start the fight!";
        default:
            return "";
    }
}

void TutorialController::ShowStepLine() {
    if (GetCurrentStep() < 0 || GetCurrentStep() > 2) return;
    if (_stepText) _stepText->text = StepLine(_currentStep);
    lineShownAt_ = Time::realtimeSinceStartup();
}

bool TutorialController::LobbyCovered() const {
    for (const GameObject* cover : _covers) {
        if (cover && cover->activeInHierarchy()) return true;
    }
    return false;
}

void TutorialController::Update() {
    // Past the tutorial (or never in it) every frame returns here at once.
    if (_currentStep > 2 && (!_stepLine || !_stepLine->activeSelf())) return;
    const int step = GetCurrentStep();
    if (step < 0 || step > 2) {
        SetActiveIfPresent(_stepLine, false);
        return;
    }
    const bool covered = LobbyCovered();
    SetActiveIfPresent(_buyFighterHand, step == 0 && !covered);
    if (mergeHand) SetActiveIfPresent(mergeHand->gameObject, step == 1 && !covered);
    SetActiveIfPresent(_startFightHand, step == 2 && !covered);
    const bool lineTime =
        lineShownAt_ >= 0 && Time::realtimeSinceStartup() - lineShownAt_ < static_cast<double>(LINE_SECONDS);
    SetActiveIfPresent(_stepLine, lineTime && !covered);
}

void TutorialController::ForgetUnfinishedTutorial() {
    PreferenceStore& prefs = PreferenceStore::Instance();
    if (prefs.HasKey(TUTORIAL_KEY)) return;
    // Nothing is saved before the tutorial's fight, so the board, the gold and the level start
    // anew; the preferences the tutorial wrote meanwhile go with them. Level-1 cards are every
    // player's from the start and stay.
    for (const char* type : {"Fighter", "Archer"}) {
        const std::vector<std::string> keys = {
            BuyEntityButton::BuyCountKey(type[0] == 'F' ? EntityType::Fighter : EntityType::Archer),
            type[0] == 'F' ? "have_new_card_fighter" : "have_new_card_archer"};
        for (const std::string& key : keys) {
            if (prefs.HasKey(key)) prefs.DeleteKey(key);
        }
        for (int level = 2; level <= BattleState::MAX_ENTITY_LEVEL; ++level) {
            const std::string card = fmt::format("HaveCard_{}LVL{}", type, level);
            if (prefs.HasKey(card)) prefs.DeleteKey(card);
        }
    }
}

int TutorialController::GetCurrentStep() const {
    const PreferenceStore& prefs = PreferenceStore::Instance();
    if (prefs.version() != passedAt_) {
        passed_ = prefs.HasKey(TUTORIAL_KEY);
        passedAt_ = prefs.version();
    }
    return passed_ ? -1 : _currentStep;
}

void TutorialController::NextStep() {
    const int step = _currentStep;
    _currentStep = step + 1;
    switch (step) {
        case 0:  // bought: now merge the new unit with the one on cell 0
            SetActiveIfPresent(_buyFighterHand, false);
            if (mergeHand) SetActiveIfPresent(mergeHand->gameObject, true);
            Interactable(_buyFighterBtn, false);
            break;
        case 1:  // merged: everything opens, the hand points at the fight
            SetActiveIfPresent(_startFightHand, true);
            if (mergeHand) SetActiveIfPresent(mergeHand->gameObject, false);
            Interactable(_startFightBtn, true);
            Interactable(_collectionBtn, true);
            Interactable(_settingsBtn, true);
            Interactable(_buyFighterBtn, true);
            Interactable(_buyArcherBtn, true);
            for (Button* button : _otherLobbyButtons) Interactable(button, true);
            break;
        case 2:  // the first fight started: the tutorial is over and saving begins
            SetActiveIfPresent(_startFightHand, false);
            SetActiveIfPresent(_stepLine, false);
            PreferenceStore::Instance().SetInt(TUTORIAL_KEY, 1);
            return;
        default:
            return;
    }
    ShowStepLine();
}

}  // namespace vx
