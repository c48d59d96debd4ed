#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"
#include "game/core/Types.h"

namespace vx {

/// The panel shown at the end of every fight: win or loss title, the fight's gold, and the way
/// on (next room or replay). Leaving it sets isCompleted for the level controller.
class ResultPanel : public Behaviour {
public:
    GameObject* winTitle = nullptr;
    GameObject* loseTitle = nullptr;
    Label* winMoneyText = nullptr;
    GameObject* noThanksBtn = nullptr;
    GameObject* nextBtn = nullptr;
    GameObject* replayBtn = nullptr;
    bool showResultInterstitial = true;
    bool isCollected = false;
    ResultGameType resultType = ResultGameType::Lose;
    bool isCompleted = false;

    void OnEnable() override;
    /// Called right after the panel is shown.
    void Result(ResultGameType type);
    void NoThanks();
    void NextLevel();
    void ReplayLevel();

private:
    void GameResultInterstitials();
};

}  // namespace vx
