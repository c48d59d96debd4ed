#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

/// A named call made when a clip's playback passes `time` (seconds from the clip's start).
struct AnimationEvent {
    float time = 0;
    std::string methodName;
    uint32_t methodId = 0;  // MethodId(methodName), filled in by AnimatorController::AddState
};

/// Timing data of one animation: how long it lasts, whether it loops, and its events.
/// Poses are drawn by the renderer from the state name; the animator only keeps the time.
struct AnimationClip {
    std::string name;
    float length = 1;  // seconds; a clip of length 0 ends at once and never loops
    bool loop = false;
    std::vector<AnimationEvent> events;  // kept sorted by time by AnimatorController::AddState
};

}  // namespace vx
