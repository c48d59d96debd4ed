/*
 * Moves a pooled picture along a path set by Pose: Initialize records the start, so the picture
 * must be placed first, and Update advances the time until Pose reports the end.
 */
#include "game/progression/FlyingPicture.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/ObjectPooling.h"

namespace vx {

void FlyingPicture::Awake() {
    tr = static_cast<RectTransform*>(transform);
    if (!img) img = gameObject->GetComponent<Image>();
}

void FlyingPicture::Initialize(RectTransform* flyTarget) {
    time = 0;
    startPos = tr->position();
    target = flyTarget;
    OnInitialize();
}

void FlyingPicture::Update() {
    time += Time::deltaTime() * flySpeed;
    if (Pose()) DisableCard();
}

void FlyingPicture::DisableCard() {
    ObjectPooling::GiveBack(gameObject);
}

}  // namespace vx
