#include "game/board/TutorialMergeHand.h"

#include "engine/core/Time.h"
#include "engine/input/Camera.h"
#include "game/board/Entity.h"

namespace vx {

namespace {

// Within this distance of the second unit the drag starts over from the first.
constexpr float ARRIVED = 0.1f;

// Where a unit appears on the screen; the hand lives on the HUD, whose world position is its
// screen point.
bool ScreenPointOf(const Entity* ent, Vector3& out) {
    Camera* cam = Camera::main();
    if (!cam || !ent) return false;
    out = cam->WorldToScreenPoint(ent->transform->position());
    return true;
}

}  // namespace

void TutorialMergeHand::Awake() {
    tr = transform;
}

void TutorialMergeHand::SetSecondTarget(Entity* ent) {
    secondEntity = ent;
    // The hand may still be hidden and not yet awake when the unit arrives.
    if (!tr) tr = transform;
    Vector3 start;
    if (ScreenPointOf(firstEntity, start)) tr->SetPosition(start);
}

void TutorialMergeHand::Update() {
    Vector3 target;
    if (!ScreenPointOf(secondEntity, target)) return;
    tr->SetPosition(Vector3::MoveTowards(tr->position(), target, speed * Time::deltaTime()));
    if (Vector3::Distance(tr->position(), target) < ARRIVED) {
        Vector3 start;
        if (ScreenPointOf(firstEntity, start)) tr->SetPosition(start);
    }
}

}  // namespace vx
