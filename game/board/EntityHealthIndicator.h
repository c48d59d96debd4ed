#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace vx {

class Camera;
class Entity;

/// A floating health bar on the HUD that follows a wounded unit. Where it floats is worked out
/// only when a picture is drawn (a headless game never draws, so never projects). It looks at
/// its unit only after the unit's health or death changed (the unit wakes it); between those it
/// is off the Update list.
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
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Puts the bar over its unit on the screen; the renderer calls it before it draws.
    void Place();
    void SetTarget(Entity* ent);
    /// Its unit's health or death changed: the next Update (this frame's, if still to come)
    /// shows it.
    void Wake() { SetUpdateIdle(false); }
    void SetColor(Color color);
};

}  // namespace vx
