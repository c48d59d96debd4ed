/*
 * Projects world points to screen pixels and back for a perspective camera, and keeps each
 * session's list of enabled cameras. Enabling appends to that list, while disabling and
 * destruction both erase from it. The two projections use the same half-height tangent and aspect,
 * so one undoes the other.
 */
#include "engine/input/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SessionLocals.h"
#include "engine/scene/Transform.h"

namespace vx {
namespace {
// One session's list: its components come and go with its scenes.
struct CameraList {
    std::vector<Camera*> list;
    CameraList() { list.reserve(8); }
};

std::vector<Camera*>& Registry() {
    return SessionLocals::Current().Get<CameraList>().list;
}

void Unregister(Camera* c) {
    auto& cameras = Registry();
    auto it = std::find(cameras.begin(), cameras.end(), c);
    if (it != cameras.end()) cameras.erase(it);
}
}  // namespace

Camera::~Camera() {
    Unregister(this);
}

void Camera::OnEnable() {
    auto& cameras = Registry();
    // Unregister erases a single entry, so a duplicate would stay behind as a dangling pointer.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
    Unregister(this);
}

Camera* Camera::main() {
    for (Camera* c : Registry()) {
        if (c->isMain) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Registry();
}

float Camera::aspect() const {
    return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = transform->rotation().Inverse() * (world - transform->position());
    // On the camera plane itself the projection is undefined; keep it finite.
    float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
    float halfHeight = std::tan(fieldOfView * 0.5f * DEG2RAD);
    // With a 60 degree view, halfHeight is tan 30, about 0.577: a point 10 ahead and 5.77 up gets
    // ndcY 1, which is the top edge, pixel 1920 of 1920.
    float ndcX = v.x / (z * halfHeight * aspect());
    float ndcY = v.y / (z * halfHeight);
    return {(ndcX + 1) * 0.5f * static_cast<float>(pixelWidth),
            (ndcY + 1) * 0.5f * static_cast<float>(pixelHeight), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float halfHeight = std::tan(fieldOfView * 0.5f * DEG2RAD);
    // A screen without size maps to the view's centre instead of dividing by zero.
    float ndcX = pixelWidth > 0 ? screen.x / static_cast<float>(pixelWidth) * 2 - 1 : 0;
    float ndcY = pixelHeight > 0 ? screen.y / static_cast<float>(pixelHeight) * 2 - 1 : 0;
    Vector3 v{ndcX * halfHeight * aspect() * screen.z, ndcY * halfHeight * screen.z, screen.z};
    return transform->position() + transform->rotation() * v;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip});
    // Points under one pixel at two depths lie on one line through the camera, so their difference
    // gives the ray's direction.
    Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip + 1});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

}  // namespace vx
