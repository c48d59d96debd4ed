#pragma once
#include "game/progression/FlyingPickup.h"

namespace vx {

/// One flying experience orb: flies to the HUD's experience icon and credits its experience on
/// arrival.
class ExperienceOrb : public FlyingPickup {
public:
    int experienceCount = 0;

    ExperienceOrb() { speed = 40; }

protected:
    RectTransform* HudTarget() const override;
    void Arrive() override;
};

}  // namespace vx
