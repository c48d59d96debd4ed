#pragma once
#include "game/progression/FlyingPicture.h"

namespace vx {

/// A pooled picture ("FlyBonusEntity") of a declined bonus unit, flying from the offer panel to
/// its side button while it shrinks away; back in the pool on arrival. One unit of `time` is
/// one flight.
class FlyBonusEntity : public FlyingPicture {
public:
    float sizeSpeedMultiplier = 0.8f;  // how fast it shrinks, relative to the flight

    FlyBonusEntity() { flySpeed = 1.6f; }

protected:
    void OnInitialize() override;
    bool Pose() override;
};

}  // namespace vx
