/*
 * Drives the cover's opacity from the time since it was enabled, so enabling it again replays the
 * fade from the start.
 */
#include "game/battle/RoomFade.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace vx {

void RoomFade::OnEnable() {
    elapsed_ = 0;
    if (image) image->color.a = AlphaAt(0);
}

float RoomFade::AlphaAt(float t) const {
    if (t < fadeInSeconds) return darkAlpha * t / fadeInSeconds;
    if (t < holdUntilSeconds) return darkAlpha;
    if (t >= clearedAtSeconds) return 0;
    // With the default times, t = 0.875 is halfway through clearing: 0.85 * 0.325 / 0.65 = 0.425.
    return darkAlpha * (clearedAtSeconds - t) / (clearedAtSeconds - holdUntilSeconds);
}

void RoomFade::Update() {
    // Game time: a paused game keeps the room covered.
    elapsed_ += Time::deltaTime();
    if (image) image->color.a = AlphaAt(elapsed_);
    if (elapsed_ >= clearedAtSeconds) gameObject->SetActive(false);
}

}  // namespace vx
