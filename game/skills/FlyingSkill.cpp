/*
 * Moves an icon in a straight line between two anchors while shrinking it, then hides it.
 * Initialized sets the progress to 0, Update draws and advances it, and OnAnimationEnd leaves it
 * at 1, where Update does nothing.
 */
#include "game/skills/FlyingSkill.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/core/ObjectPooling.h"

namespace vx {

void FlyingSkill::Initialized(RectTransform* firstAnchor, RectTransform* secondAnchor,
                              const std::string& sprite) {
    time = 0;
    spawnPosition = firstAnchor ? firstAnchor->position() : Vector3::Zero();
    spawnPosition.y += SPAWN_RISE;
    finalAnchor = secondAnchor;
    if (img) img->sprite = sprite;
    if (tr) {
        tr->SetPosition(spawnPosition);
        tr->SetLocalScale(Vector3::One());
    }
}

void FlyingSkill::Update() {
    if (time >= 1) return;
    const float s = Mathf::Clamp01(time);
    if (tr) {
        tr->SetLocalScale(Vector3{1 - s, 1 - s, 1 - s});
        // The target is read anew each frame, so the flight follows an anchor that moves; without
        // one the icon shrinks in place.
        const Vector3 end = finalAnchor ? finalAnchor->position() : spawnPosition;
        tr->SetPosition(spawnPosition + (end - spawnPosition) * s);
    }
    // Per rendered frame and by the fixed step's length, not by game time: the icon flies while
    // the picker holds the game paused.
    time += Time::fixedDeltaTime() * flySpeed;
    // With a fixed step of 0.02 and speed 2.5, progress grows by 0.05 a frame, about 20 frames in
    // all.
    if (time >= 1) OnAnimationEnd();
}

void FlyingSkill::OnAnimationEnd() {
    time = 1;
    if (ObjectPooling* pool = ObjectPooling::Instante) {
        if (pool->objectParent) transform->SetParent(pool->objectParent, false);
    }
    gameObject->SetActive(false);
}

}  // namespace vx
