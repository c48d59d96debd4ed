/*
 * Ties a component to one device channel for its whole life: the constructor claims it, the
 * destructor returns it, and the calls between forward to it, even with -1, which the device
 * ignores.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"

namespace vx {

AudioSource::AudioSource() : channel_(AudioDevice::AcquireChannel()) {}

AudioSource::~AudioSource() {
    AudioDevice::ReleaseChannel(channel_);
}

void AudioSource::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
    AudioDevice::SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    if (!clip) return;
    // Kept apart from `clip`, so assigning another clip does not change what playingClip reports.
    playing_ = clip;
    AudioDevice::Play(channel_, *clip, volume_, loop);
}

void AudioSource::Stop() {
    playing_ = nullptr;
    AudioDevice::Stop(channel_);
}

bool AudioSource::isPlaying() const {
    return playing_ && AudioDevice::IsPlaying(channel_);
}

void AudioSource::PlayClipAtPoint(const AudioClip& clip, Vector3 /*position*/, float volume) {
    AudioDevice::PlayOneShot(clip, volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip && !isPlaying()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace vx
