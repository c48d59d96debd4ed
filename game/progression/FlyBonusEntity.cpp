#include "game/progression/FlyBonusEntity.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/ObjectPooling.h"

namespace vx {

void FlyBonusEntity::Awake() {
    tr = static_cast<RectTransform*>(transform);
    if (!img) img = gameObject->GetComponent<Image>();
}

void FlyBonusEntity::Initialize(RectTransform* flyTarget) {
    time = 0;
    startPos = tr->position();
    target = flyTarget;
    tr->localScale = Vector3::One();
}

void FlyBonusEntity::Update() {
    time += Time::deltaTime * flySpeed;
    const Vector3 to = target ? target->position() : startPos;
    tr->SetPosition(startPos + (to - startPos) * std::clamp(time, 0.0f, 1.0f));
    const float size = 1 - std::clamp(time * sizeSpeedMultiplier, 0.0f, 1.0f);
    tr->localScale = {size, size, size};
    if (time >= 1) DisableCard();
}

void FlyBonusEntity::DisableCard() {
    ObjectPooling::GiveBack(gameObject);
}

}  // namespace vx
