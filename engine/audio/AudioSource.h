#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

class AudioClip;

/// Plays one clip at a time on its own channel of the audio device, at its own volume.
/// Disabling the source (or its object) stops it; `playOnAwake` starts its clip when enabled.
class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    /// 0..1; applies at once to a clip that is playing.
    void SetVolume(float value);

    /// Starts `clip` from its beginning (cutting off whatever played).
    void Play();
    void Stop();
    /// Playing a clip that has not reached its end (a looping clip until stopped).
    bool isPlaying() const;
    /// The clip this source is sounding now, or null.
    const AudioClip* playingClip() const { return isPlaying() ? playing_ : nullptr; }

    /// Plays `clip` once at `volume` through a temporary player outside every source (its
    /// position is kept for a 3D mix; the desktop mix is flat).
    static void PlayClipAtPoint(const AudioClip& clip, Vector3 position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    int channel_ = -1;
    float volume_ = 1;
    const AudioClip* playing_ = nullptr;
};

}  // namespace vx
