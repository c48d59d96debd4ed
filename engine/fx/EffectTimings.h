#pragma once

namespace vx {

/// How long the strike effects take, shared by the battle that waits for them and the renderer
/// that draws them, so that a rock lands and a rocket bursts on screen at the moment it hits.
struct EffectTimings {
    /// Seconds a meteor falls from the sky before it strikes and its blast ring opens.
    static constexpr float METEOR_FALL = 0.3f;
    /// Seconds a rocket flies in before it strikes and bursts.
    static constexpr float ROCKET_FLIGHT = 1.1f;
};

}  // namespace vx
