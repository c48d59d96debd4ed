#include "game/board/EntityAnimator.h"

#include "game/board/Entity.h"

namespace vx {

// The animator's clip events reach this object by name; each one is handed to the unit.
EntityAnimator::EntityAnimator() {
    RegisterMethod("AttackVFX", [this] { AttackVFX(); });
    RegisterMethod("Attack", [this] { Attack(); });
    RegisterMethod("DisableEntity", [this] { DisableEntity(); });
}

void EntityAnimator::AttackVFX() {
    if (entity) entity->AttackVFX();
}

void EntityAnimator::Attack() {
    if (entity) entity->Attack();
}

void EntityAnimator::DisableEntity() {
    if (entity) entity->DisableEntity();
}

}  // namespace vx
