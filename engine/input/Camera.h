#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Ray.h"
#include "engine/scene/Component.h"

namespace vx {

/// A perspective camera at its object's position, looking along its forward (+z) with its up
/// (+y). Screen points are in pixels of a `pixelWidth` × `pixelHeight` screen, x to the right and
/// y up from the bottom-left corner; for world cameras this is the reference resolution the UI
/// also uses.
class Camera : public Behaviour {
public:
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    int pixelWidth = 1080;
    int pixelHeight = 1920;
    bool isMain = false;  // the camera Camera::main() answers
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int depth = 0;  // cameras are drawn in increasing depth

    float aspect() const;
    /// x, y: the screen pixel; z: distance in front of the camera along its view axis
    /// (negative behind it, where x and y are meaningless).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Inverse of WorldToScreenPoint: the world point at depth `screen.z` under the pixel.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The ray from the near plane through the pixel, with a unit direction.
    Ray ScreenPointToRay(Vector2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

    /// The first enabled camera, active in the scene, with isMain set; null when there is none.
    /// Cameras leave this list when disabled, deactivated or unloaded with their scene.
    static Camera* main();
    /// The enabled cameras active in the scene, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
};

}  // namespace vx
