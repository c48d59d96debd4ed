#pragma once
#include "engine/core/SessionLocals.h"

namespace vx {

/// Frame timing of the current session, written by the engine's frame loop and read everywhere.
/// Each accessor is a reference into the session's clock (so `Time::timeScale() = 0` stops it).
/// Inside FixedUpdate and routines resumed by a fixed-step wait, deltaTime is the fixed step.
struct Time {
    static float& deltaTime() { return Now().deltaTime; }
    static float& unscaledDeltaTime() { return Now().unscaledDeltaTime; }
    static float& fixedDeltaTime() { return Now().fixedDeltaTime; }
    static float& timeScale() { return Now().timeScale; }
    static float& maximumDeltaTime() { return Now().maximumDeltaTime; }
    static double& time() { return Now().time; }  // game time, seconds
    static double& fixedTime() { return Now().fixedTime; }
    static double& unscaledTime() { return Now().unscaledTime; }
    static double& realtimeSinceStartup() { return Now().realtimeSinceStartup; }
    static long long& frameCount() { return Now().frameCount; }
    static long long& fixedStepCount() { return Now().fixedStepCount; }
    static int& targetFrameRate() { return Now().targetFrameRate; }

    /// The current session's clock as a whole.
    static TimeState& Now() { return SessionLocals::Current().time; }
};

}  // namespace vx
