#pragma once
#include "game/progression/FlyingPickup.h"

namespace vx {

/// One flying gold coin: flies to the HUD's gold counter and adds its amount to the shown gold
/// on arrival (the gold itself was credited when it was spawned).
class FlyCoin : public FlyingPickup {
public:
    int moneyCount = 0;

    FlyCoin() { speed = 45; }

protected:
    RectTransform* HudTarget() const override;
    void Arrive() override;
};

}  // namespace vx
