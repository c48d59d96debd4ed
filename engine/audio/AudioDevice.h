#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vx {

class AudioClip;

/// The sound output shared by every audio source. Two backends: SDL_mixer on a real device,
/// and a silent one (headless, or wherever no device opens) that keeps each clip "playing" for
/// its length so the game behaves the same without hearing it. Silent until OpenDevice
/// succeeds. Channels are the sources' slots; one-shots play on a few channels of their own.
/// Main thread only; playing, stopping and querying never allocate.
class AudioDevice {
public:
    enum class Backend { Silent, Mixer };

    /// Opens the sound device through SDL_mixer; on failure stays silent and logs why (once).
    static bool OpenDevice();
    /// Stays silent on purpose (headless); logs that once.
    static void UseSilent(const std::string& reason);
    /// Closes the device (if open) and returns to the silent backend.
    static void Close();
    static Backend backend();
    /// "sdl" or "silent".
    static const char* BackendName();

    /// Multiplies every channel's volume (0..1).
    static void SetMasterVolume(float volume);
    static float masterVolume();

    /// A channel for one audio source; -1 when all are taken (the source then stays silent).
    static int AcquireChannel();
    /// Gives a channel back (stopping it); -1 is ignored.
    static void ReleaseChannel(int channel);

    /// Plays `clip` on `channel` from its start, replacing what it played.
    static void Play(int channel, const AudioClip& clip, float volume, bool loop);
    static void Stop(int channel);
    static void SetVolume(int channel, float volume);
    /// Whether `channel` is still playing the clip it was last given.
    static bool IsPlaying(int channel);

    /// Plays `clip` once at `volume` on a free one-shot channel, outside every source; dropped
    /// when all one-shot channels are busy.
    static void PlayOneShot(const AudioClip& clip, float volume);
    /// The clips the one-shot channels are playing now.
    static void PlayingOneShots(std::vector<const AudioClip*>& out);

    /// Makes the device's copy of a clip now, so its first play costs nothing (no-op silent).
    static void Prepare(const AudioClip& clip);
    /// Drops the device's copy of a clip that is going away (called by ~AudioClip).
    static void Forget(AudioClip& clip);

    static constexpr int SOURCE_CHANNELS = 16;
    static constexpr int ONE_SHOT_CHANNELS = 8;
};

}  // namespace vx
