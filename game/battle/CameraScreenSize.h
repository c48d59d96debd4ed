#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// Fits the camera's field of view to the screen's shape when the object is created.
class CameraScreenSize : public Behaviour {
public:
    float cameraSizeMultiplier = 3;
    float minSize = 40;

    void Awake() override;
    /// Field of view for a screen of this size.
    float FieldOfView(int screenWidth, int screenHeight) const;
};

}  // namespace vx
