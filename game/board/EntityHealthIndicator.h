#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace vx {

class Camera;
class Entity;

/// A floating health bar on the HUD that follows a wounded unit.
class EntityHealthIndicator : public Behaviour {
public:
    Image* img = nullptr;
    Transform* tr = nullptr;
    GameObject* indicator = nullptr;
    Entity* _entity = nullptr;
    Camera* cam = nullptr;
    /// How far above the unit's feet the bar floats, in world units; the scene sets it to suit
    /// its figures' height.
    Vector3 offset{0, 5, 0};

    void Awake() override;
    void Update() override;
    void SetTarget(Entity* ent);
    void SetColor(Color color);
};

}  // namespace vx
