#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// A few seconds after the game starts, reminds the player of a bonus offer waiting in a side
/// button: shows `bonusPanel` when either side button is visible.
class BonusStartChecker : public Behaviour {
public:
    static constexpr float DELAY_SECONDS = 3.0f;

    GameObject* bonusPanel = nullptr;
    GameObject* bonusBtn_1 = nullptr;
    GameObject* bonusBtn_2 = nullptr;

    BonusStartChecker();
    void Start() override;
    /// The check itself (invoked DELAY_SECONDS after Start): shows `bonusPanel` when a side
    /// button is visible.
    void Init();
};

}  // namespace vx
