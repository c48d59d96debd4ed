/*
 * Holds the card still for stayTime, then moves it towards the target's current position.
 */
#include "game/progression/FlyCard.h"

#include <algorithm>

namespace vx {

bool FlyCard::Pose() {
    if (time > stayTime && target) {
        const float k = std::clamp(time - stayTime, 0.0f, 1.0f);
        tr->SetPosition(startPos + (target->position() - startPos) * k);
    }
    // With a stayTime of 0.5 the flight ends at 1.5, even without a target.
    return time >= stayTime + 1;
}

}  // namespace vx
