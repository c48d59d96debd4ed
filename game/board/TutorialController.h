#pragma once
#include <vector>

#include "engine/ui/Button.h"
#include "game/board/TutorialMergeHand.h"
#include "game/core/Singleton.h"

namespace vx {

class Entity;

/// The first-run tutorial's steps: 0 buy, 1 merge, 2 fight, 3 done. Finishing the fight step
/// writes "first_tutorial", from which on the game is saved.
class TutorialController : public Singleton<TutorialController> {
public:
    TutorialMergeHand* mergeHand = nullptr;
    GameObject* _buyFighterHand = nullptr;
    GameObject* _startFightHand = nullptr;
    Button* _startFightBtn = nullptr;
    Button* _collectionBtn = nullptr;
    Button* _settingsBtn = nullptr;
    Button* _buyArcherBtn = nullptr;
    Button* _buyFighterBtn = nullptr;
    /// The lobby's other buttons (game modes, extra gold): locked with the rest, so that only
    /// the step's own button can be pressed.
    std::vector<Button*> _otherLobbyButtons;
    int _currentStep = 3;

    void Start() override;
    /// -1 once the tutorial is passed ("first_tutorial" exists), else the step.
    int GetCurrentStep() const;
    void NextStep();

    /// A tutorial left before its fight keeps nothing of itself: before a new player's game
    /// scene is built, the preferences its purchase and merge wrote (the buy counts, the cards
    /// of merged units and their new-card badges) are forgotten, so the tutorial that starts
    /// again asks the same price and unlocks the same card. Nothing happens once the tutorial
    /// has been passed.
    static void ForgetUnfinishedTutorial();
};

}  // namespace vx
