#pragma once

namespace vx {

/// Frame timing, written by the engine's frame loop and read everywhere.
/// Inside FixedUpdate and routines resumed by a fixed-step wait, deltaTime is the fixed step.
struct Time {
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline double time = 0;  // game time, seconds
    static inline double fixedTime = 0;
    static inline double unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline long long frameCount = 0;
    static inline long long fixedStepCount = 0;
    static inline int targetFrameRate = 60;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1;
        time = fixedTime = unscaledTime = realtimeSinceStartup = 0;
        frameCount = fixedStepCount = 0;
        targetFrameRate = 60;
    }
};

}  // namespace vx
