/*
 * Turns elapsed wall-clock time into a frame index: Play rewinds and starts it, Update advances it
 * until the clip loops or ends.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>

#include "engine/core/Time.h"

namespace vx {

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    playing_ = true;
    clock_ = 0;
    frame_ = 0;
}

void VideoPlayer::Stop() {
    playing_ = false;
}

void VideoPlayer::Update() {
    if (!playing_) return;
    // A video runs on the wall clock, not on game time.
    clock_ += Time::unscaledDeltaTime();
    long f = static_cast<long>(std::floor(clock_ * frameRate));
    if (f >= frameCount) {
        if (isLooping) {
            clock_ = 0;
            f = 0;
        } else {
            // Holds the last frame: 3 s at 30 per second gives f = 90, stored as 89.
            f = frameCount - 1;
            playing_ = false;
        }
    }
    frame_ = f;
}

}  // namespace vx
