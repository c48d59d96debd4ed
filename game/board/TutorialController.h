#pragma once
#include <vector>

#include "engine/ui/Button.h"
#include "game/board/TutorialMergeHand.h"
#include "game/core/Singleton.h"

namespace vx {

class Entity;
class Label;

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
    /// The step's line of words ("Buy a fighter", ...): shown as a step begins and again when
    /// a locked button is pressed, for LINE_SECONDS of real time.
    GameObject* _stepLine = nullptr;
    Label* _stepText = nullptr;
    static constexpr float LINE_SECONDS = 6.0f;
    /// What may lie over the lobby (a new card's view, the windows): no hand and no line then.
    std::vector<GameObject*> _covers;

    /// The line of a step (0 buy, 1 merge, 2 fight); empty for any other.
    static const char* StepLine(int step);

    void Start() override;
    /// Hides the hands and the line while something covers the lobby (a new card's view, a
    /// window, a full-screen ad), and the line once its time is up.
    void Update() override;
    /// Shows the current step's line again (a locked button was pressed).
    void ShowStepLine();
    /// -1 once the tutorial is passed ("first_tutorial" exists), else the step.
    int GetCurrentStep() const;
    void NextStep();

    /// A tutorial left before its fight keeps nothing of itself: before a new player's game
    /// scene is built, the preferences its purchase and merge wrote (the buy counts, the cards
    /// of merged units and their new-card badges) are forgotten, so the tutorial that starts
    /// again asks the same price and unlocks the same card. Nothing happens once the tutorial
    /// has been passed.
    static void ForgetUnfinishedTutorial();

private:
    /// Whether one of the covers is open over the lobby.
    bool LobbyCovered() const;
    float lineShownAt_ = -1;  // real time the line was last shown; negative: not shown
    // Whether "first_tutorial" exists, as of the preference store's version passedAt_ (0: not
    // looked yet): every frame asks, and the answer changes only with a write.
    mutable uint64_t passedAt_ = 0;
    mutable bool passed_ = false;
};

}  // namespace vx
