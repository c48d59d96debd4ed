#include "game/progression/FlyCard.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/ObjectPooling.h"

namespace vx {

void FlyCard::Awake() {
    tr = static_cast<RectTransform*>(transform);
    if (!img) img = gameObject->GetComponent<Image>();
}

void FlyCard::Initialize(RectTransform* flyTarget) {
    time = 0;
    startPos = tr->position();
    target = flyTarget;
}

void FlyCard::Update() {
    time += Time::deltaTime * flySpeed;
    if (time > stayTime && target) {
        const float k = std::clamp(time - stayTime, 0.0f, 1.0f);
        tr->SetPosition(startPos + (target->position() - startPos) * k);
    }
    if (time >= stayTime + 1) DisableCard();
}

void FlyCard::DisableCard() {
    ObjectPooling::GiveBack(gameObject);
}

}  // namespace vx
