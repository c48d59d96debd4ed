#include "game/board/TutorialController.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/board/BuyEntityButton.h"
#include "game/core/BattleState.h"

namespace vx {

namespace {

constexpr const char* TUTORIAL_KEY = "first_tutorial";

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
    return PreferenceStore::Instance().HasKey(TUTORIAL_KEY) ? -1 : _currentStep;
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
            PreferenceStore::Instance().SetInt(TUTORIAL_KEY, 1);
            break;
        default:
            break;
    }
}

}  // namespace vx
