#pragma once
#include "game/progression/FlyingPicture.h"

namespace vx {

/// A pooled card picture ("FlyCard") that rests a moment where a new card was shown, then flies
/// in a straight line to its target (the collection entry) and goes back to the pool there.
/// The flight itself takes one unit of `time`.
class FlyCard : public FlyingPicture {
public:
    float stayTime = 0.5f;  // units of `time` the card rests before flying

    FlyCard() { flySpeed = 1.5f; }

protected:
    bool Pose() override;
};

}  // namespace vx
