#pragma once
#include "game/progression/FlyingPickup.h"

namespace vx {

/// One flying gold coin: flies to the HUD's gold counter and adds its amount to the shown gold
/// on arrival (the gold itself was credited when it was spawned).
class FlyCoin : public FlyingPickup {
public:
    int moneyCount = 0;

    FlyCoin() { speed = 45; }

    /// Sends `amount` of gold (already credited) flying from the screen point `from` to the gold
    /// counter on `coins` coins, the last one carrying what the even shares leave over. Without a
    /// pool the counter catches up at once.
    static void Send(int amount, int coins, Vector3 from);

protected:
    RectTransform* HudTarget() const override;
    void Arrive() override;
};

}  // namespace vx
