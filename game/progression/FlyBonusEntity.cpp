/*
 * Moves the picture in a straight line while shrinking it, both worked out from `time` in each
 * Pose.
 */
#include "game/progression/FlyBonusEntity.h"

#include <algorithm>

namespace vx {

void FlyBonusEntity::OnInitialize() {
    tr->SetLocalScale(Vector3::One());
}

bool FlyBonusEntity::Pose() {
    tr->SetPosition(startPos + (Destination() - startPos) * std::clamp(time, 0.0f, 1.0f));
    // With a multiplier of 0.8 the size is 0.6 halfway and 0.2 on arrival, so OnInitialize
    // restores full scale for the next flight.
    const float size = 1 - std::clamp(time * sizeSpeedMultiplier, 0.0f, 1.0f);
    tr->SetLocalScale({size, size, size});
    return time >= 1;
}

}  // namespace vx
