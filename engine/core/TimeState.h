#pragma once

namespace vx {

/// One session's clock: what `Time` reads and the frame loop writes.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;  // game time, seconds
    double fixedTime = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    long long frameCount = 0;
    long long fixedStepCount = 0;
    int targetFrameRate = 60;
};

}  // namespace vx
