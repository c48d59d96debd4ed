#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// Plays the intro clip over the camera. The clip is procedural (drawn by the renderer from
/// the current frame); the player only keeps time: current frame, frame count, opacity.
class VideoPlayer final : public Behaviour {
public:
    VideoPlayer() { drawKind_ = DrawKind::Video; }
    int frameCount = 90;  // 3 s at 30 frames per second
    float frameRate = 30;
    float targetCameraAlpha = 1;  // opacity over the camera, 0..1
    bool playOnAwake = true;
    bool isLooping = false;

    void OnEnable() override;
    void Update() override;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    /// The frame shown now, 0 .. frameCount - 1.
    long frame() const { return frame_; }

private:
    bool playing_ = false;
    double clock_ = 0;
    long frame_ = 0;
};

}  // namespace vx
