#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace vx {

/// The dark cover of a room change: each time it is shown it darkens quickly, stays dark while
/// the room is swapped (the level controller waits 0.4 s), clears while the army walks in, and
/// then switches itself off.
class RoomFade : public Behaviour {
public:
    Image* image = nullptr;
    float darkAlpha = 0.85f;
    float fadeInSeconds = 0.15f;
    float holdUntilSeconds = 0.55f;
    float clearedAtSeconds = 1.2f;

    void OnEnable() override;
    void Update() override;
    /// Opacity `seconds` after the cover was shown.
    float AlphaAt(float seconds) const;

private:
    float elapsed_ = 0;
};

}  // namespace vx
