#include "game/board/EntityHealthIndicator.h"

#include "engine/input/Camera.h"
#include "engine/render/DrawPreparation.h"
#include "game/board/Entity.h"

namespace vx {

void EntityHealthIndicator::Awake() {
    cam = Camera::main();
}

void EntityHealthIndicator::OnEnable() {
    Wake();
    DrawPreparation::Add(this, [](Component& c) { static_cast<EntityHealthIndicator&>(c).Place(); });
}

void EntityHealthIndicator::OnDisable() {
    DrawPreparation::Remove(this);
}

void EntityHealthIndicator::Place() {
    if (!_entity || !indicator || !indicator->activeSelf()) return;
    if (!cam) cam = Camera::main();
    if (cam && tr) tr->SetPosition(cam->WorldToScreenPoint(_entity->transform->position() + offset));
}

void EntityHealthIndicator::SetTarget(Entity* ent) {
    if (indicator) indicator->SetActive(false);
    if (_entity && _entity->healthBar == this) _entity->healthBar = nullptr;
    _entity = ent;
    if (ent) ent->healthBar = this;
    Wake();
    // Bars are made with the pool, possibly before the camera is enabled; look again then.
    if (!cam) cam = Camera::main();
    if (ent && cam && tr) tr->SetPosition(cam->WorldToScreenPoint(ent->transform->position() + offset));
}

void EntityHealthIndicator::SetColor(Color color) {
    if (img) img->color = color;
}

void EntityHealthIndicator::Update() {
    // What follows depends only on the unit's health and death: done, it waits for the next
    // change (the unit wakes it), which shows in the same frame if this bar comes after it.
    SetUpdateIdle(true);
    if (!_entity) return;
    const bool hurt = _entity->currentHealth < _entity->health;
    if (hurt) {
        if (indicator) indicator->SetActive(true);
        if (img)
            img->fillAmount =
                static_cast<float>(_entity->currentHealth) / static_cast<float>(_entity->health);
    } else if (indicator) {
        indicator->SetActive(false);
    }
    if (_entity->isDeath) {
        // Back to the pool in the same frame, so a unit killed outright never shows its bar.
        if (indicator) indicator->SetActive(false);
        if (_entity->healthBar == this) _entity->healthBar = nullptr;
        _entity = nullptr;
        gameObject->SetActive(false);
    }
}

}  // namespace vx
