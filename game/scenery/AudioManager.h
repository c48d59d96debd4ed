#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace vx {

class AudioClip;
class AudioSource;

/// The game's sound: music, ambience clips from time to time, and the battle's hit, kill and
/// coin sounds. The preference "sound" turns the three sources fully on or off.
class AudioManager : public Singleton<AudioManager> {
public:
    AudioSource* _musicSource = nullptr;
    AudioSource* _ambienceSource = nullptr;
    AudioSource* _soundSource = nullptr;
    std::vector<const AudioClip*> _ambienceSounds;
    const AudioClip* _hitSound = nullptr;
    const AudioClip* _killSound = nullptr;
    const AudioClip* _coinSound = nullptr;

    void Start() override;

    /// Applies the preference "sound" to the three sources; call it after the preference changes.
    void UpdateSettings();
    /// Fades the music out and switches to `music`; nothing when it is already the clip.
    void ChangeMusic(const AudioClip* music);
    /// An attack's sound: dropped while the effect source is still playing.
    void PlayHitSound();
    /// A kill's sound, with a coin played at full volume whatever the sound setting.
    void PlayKillSound();

private:
    Routine AmbienceSoundDelay();
    Routine ChangeMusicDelay(const AudioClip* music);
    float SettingsVolume() const;
};

}  // namespace vx
