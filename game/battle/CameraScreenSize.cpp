/*
 * Sets the camera's field of view from screen height over width.
 */
#include "game/battle/CameraScreenSize.h"

#include <algorithm>

#include "engine/input/Camera.h"
#include "engine/platform/Screen.h"

namespace vx {

float CameraScreenSize::FieldOfView(int screenWidth, int screenHeight) const {
    float aspect =
        screenWidth > 0 ? static_cast<float>(screenHeight) / static_cast<float>(screenWidth) : 1.0f;
    // With the defaults, 1080 x 1920 gives about 53.3; 1920 x 1080 gives 16.9, raised to 40.
    return std::max(cameraSizeMultiplier * aspect * 10.0f, minSize);
}

void CameraScreenSize::Awake() {
    if (Camera* cam = GetComponent<Camera>())
        cam->fieldOfView = FieldOfView(Screen::width(), Screen::height());
}

}  // namespace vx
