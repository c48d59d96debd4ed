#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

/// A visual effect that plays for `duration` seconds of game time. The renderer draws it by
/// `effect` name while it plays. With `disableWhenDone` its object switches itself off at the
/// end, which gives a pooled effect back to the pool.
class ParticleSystem final : public Behaviour {
public:
    std::string effect;  // what it looks like: "dust", "cloud", "slash", "arrow", ...
    Color color = Color::White();
    float duration = 1.0f;
    bool loop = false;
    bool playOnEnable = false;
    bool disableWhenDone = false;
    /// A world point the effect reaches back to (a beam, a trail), when `hasTrail`.
    Vector3 trailFrom;
    bool hasTrail = false;

    ParticleSystem();
    void OnEnable() override;
    void Update() override;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    /// Seconds since Play, for the renderer.
    float elapsed() const { return elapsed_; }

private:
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace vx
