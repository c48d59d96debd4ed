#include "game/scenery/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/store/PreferenceStore.h"

namespace vx {

void AudioManager::Start() {
    UpdateSettings();
    StartCoroutine(AmbienceSoundDelay());
}

float AudioManager::SettingsVolume() const {
    return PreferenceStore::Instance().GetInt("sound", 0) == 1 ? 1.0f : 0.0f;
}

void AudioManager::UpdateSettings() {
    const float volume = SettingsVolume();
    if (_musicSource) _musicSource->SetVolume(volume);
    if (_soundSource) _soundSource->SetVolume(volume);
    if (_ambienceSource) _ambienceSource->SetVolume(volume);
}

// Roughly one ambience clip every hundred fixed steps of silence. The draw is taken only while
// the source is quiet, so the generator advances only then.
Routine AudioManager::AmbienceSoundDelay() {
    while (true) {
        if (_ambienceSource && !_ambienceSource->isPlaying() && Random::Range(0.0f, 100.0f) < 1.0f &&
            !_ambienceSounds.empty()) {
            _ambienceSource->clip = _ambienceSounds[static_cast<size_t>(
                Random::Range(0, static_cast<int>(_ambienceSounds.size())))];
            _ambienceSource->Play();
        }
        co_await WaitForFixedUpdate{};
    }
}

void AudioManager::ChangeMusic(const AudioClip* music) {
    StartCoroutine(ChangeMusicDelay(music));
}

Routine AudioManager::ChangeMusicDelay(const AudioClip* music) {
    if (!_musicSource || _musicSource->clip == music) co_return;
    while (_musicSource->volume() > 0) {
        _musicSource->SetVolume(_musicSource->volume() - Time::deltaTime());
        co_await WaitForFixedUpdate{};
    }
    _musicSource->clip = music;
    _musicSource->Play();
    // Back to the level the sound switch asks for: with sound off the new clip stays silent.
    _musicSource->SetVolume(SettingsVolume());
}

void AudioManager::PlayHitSound() {
    if (!_soundSource || !_hitSound || _soundSource->isPlaying()) return;
    _soundSource->clip = _hitSound;
    _soundSource->Play();
    Log::Info("Playing Hit Sound");
}

void AudioManager::PlayKillSound() {
    // The coin goes through a one-shot player of its own, so the sound switch does not reach it.
    if (_coinSound) AudioSource::PlayClipAtPoint(*_coinSound, transform->position(), 1.0f);
    if (!_soundSource || !_killSound || _soundSource->isPlaying()) return;
    _soundSource->clip = _killSound;
    _soundSource->Play();
}

}  // namespace vx
