/*
 * Keeps one shared table of channels and serves playing, stopping and querying from it, through
 * either SDL_mixer or a clock. Play and PlayOneShot note the clip and its start time; with the
 * mixer open, ChunkFor also builds the clip's stereo copy on first use and hands that over. The
 * table holds plain pointers to clips, so Forget has to run before a clip's memory goes. Close
 * frees the copies and blanks the noted clips, but leaves the sources' claims on their channels.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/MediaLibraries.h"

namespace vx {
namespace {

// What a channel was last asked to play. The silent backend times clips with the real-time
// clock (audio does not stop with the time scale); the mixer answers for itself.
struct Channel {
    const AudioClip* clip = nullptr;
    double start = 0;
    bool loop = false;
    // Claimed by a source, whether or not it sounds; AcquireChannel looks at this alone.
    bool taken = false;
};

// A slot in `sources` has the number of its mixer channel; slot i of `oneShots` is mixer channel
// SOURCE_CHANNELS + i, so slot 2 is channel 18.
struct DeviceState {
    AudioDevice::Backend backend = AudioDevice::Backend::Silent;
    bool announced = false;  // the silent backend says so once per run
    float master = 1;
    std::array<Channel, AudioDevice::SOURCE_CHANNELS> sources;
    std::array<Channel, AudioDevice::ONE_SHOT_CHANNELS> oneShots;
    std::vector<AudioClip*> prepared;  // clips with a mixer chunk, freed at Close
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

double Now() {
    return Time::realtimeSinceStartup();
}

// A 2 s clip started at 10 s plays at 11.5 s (1.5 < 2) and is over at exactly 12 s; a looping one
// ignores its length.
bool SilentPlaying(const Channel& c) {
    if (!c.clip) return false;
    const double elapsed = Now() - c.start;
    // A clock that went backwards belongs to an earlier engine: that sound is over.
    if (elapsed < 0) return false;
    return c.loop || elapsed < c.clip->length();
}

// The product is clamped before scaling: volume 0.5 under master 0.5 is 0.25, which gives 32 of
// the mixer's 128 steps.
int ToMixerVolume(float volume) {
    const float v = std::clamp(volume * State().master, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// The device runs at the clips' rate in 16-bit stereo, so a clip becomes a chunk by doubling
// each sample into both channels; SDL converts to the hardware's format behind the mixer.
Mix_Chunk* ChunkFor(const AudioClip& constClip) {
    auto& clip = const_cast<AudioClip&>(constClip);
    // Built once and reused until Close or Forget clears deviceData. A failed load leaves it null,
    // so the next call tries again.
    if (clip.deviceData) return static_cast<Mix_Chunk*>(clip.deviceData);
    const auto& samples = clip.samples();
    // Two channels of two bytes each: 3 samples need 12 bytes. The buffer must not be resized
    // while the chunk is in use, since that could move it.
    clip.deviceBuffer.resize(samples.size() * 2 * sizeof(int16_t));
    auto* out = reinterpret_cast<int16_t*>(clip.deviceBuffer.data());
    for (size_t i = 0; i < samples.size(); ++i) {
        out[2 * i] = samples[i];
        out[2 * i + 1] = samples[i];
    }
    // QuickLoad keeps a pointer to the buffer: the clip owns it for the chunk's life.
    Mix_Chunk* chunk = media::Mixer()->QuickLoad_RAW(clip.deviceBuffer.data(),
                                                     static_cast<Uint32>(clip.deviceBuffer.size()));
    clip.deviceData = chunk;
    if (chunk) State().prepared.push_back(&clip);
    return chunk;
}

void Announce(const std::string& reason) {
    DeviceState& s = State();
    if (s.announced) return;
    s.announced = true;
    Log::Info("Sound: " + reason + "; playing silently");
}

}  // namespace

// Calling this with the device already open changes nothing. A failure after SDL_InitSubSystem has
// to undo it with SDL_QuitSubSystem, because SDL counts the two against each other.
bool AudioDevice::OpenDevice() {
    DeviceState& s = State();
    if (s.backend == Backend::Mixer) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Announce(std::string("no audio device (") + SDL_GetError() + ")");
        return false;
    }
    // The sound library is loaded with the device, not at the program's start.
    const media::MixerFunctions* mixer = media::Mixer();
    if (!mixer) {
        Announce("no audio device (no sound library)");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The last 0 forbids any change of format, so the mixer runs at exactly what ChunkFor writes.
    // QuickLoad_RAW does no conversion and depends on that.
    if (mixer->OpenAudioDevice(AudioClip::FREQUENCY, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Announce(std::string("no audio device (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    media::Mixer()->AllocateChannels(SOURCE_CHANNELS + ONE_SHOT_CHANNELS);
    // Sources own the first channels; one-shots take any free channel after them.
    media::Mixer()->ReserveChannels(SOURCE_CHANNELS);
    s.backend = Backend::Mixer;
    // Clips begun on the silent backend were never given to the mixer, so they end here. `taken`
    // stays, and sources keep their channel numbers.
    for (Channel& c : s.sources) c.clip = nullptr;
    for (Channel& c : s.oneShots) c.clip = nullptr;
    Log::Info("Sound: audio device opened");
    return true;
}

void AudioDevice::UseSilent(const std::string& reason) {
    Close();
    Announce(reason);
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (s.backend != Backend::Mixer) return;
    // -1 halts every channel, so nothing is reading the buffers when they are released below.
    media::Mixer()->HaltChannel(-1);
    for (AudioClip* clip : s.prepared) {
        // The chunk goes before its samples: a quick-loaded chunk only points into deviceBuffer
        // and does not free it.
        media::Mixer()->FreeChunk(static_cast<Mix_Chunk*>(clip->deviceData));
        clip->deviceData = nullptr;
        clip->deviceBuffer.clear();
    }
    s.prepared.clear();
    media::Mixer()->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.backend = Backend::Silent;
    for (Channel& c : s.sources) c.clip = nullptr;
    for (Channel& c : s.oneShots) c.clip = nullptr;
}

AudioDevice::Backend AudioDevice::backend() {
    return State().backend;
}

const char* AudioDevice::BackendName() {
    return State().backend == Backend::Mixer ? "sdl" : "silent";
}

void AudioDevice::SetMasterVolume(float volume) {
    State().master = std::clamp(volume, 0.0f, 1.0f);
}

float AudioDevice::masterVolume() {
    return State().master;
}

// Takes the lowest unclaimed slot and resets it, so nothing of its former owner's clip or loop
// flag remains.
int AudioDevice::AcquireChannel() {
    auto& sources = State().sources;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i].taken) {
            sources[i] = Channel{};
            sources[i].taken = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AudioDevice::ReleaseChannel(int channel) {
    if (channel < 0 || channel >= SOURCE_CHANNELS) return;
    // Stopped before it is given up, so the next owner receives a quiet channel.
    Stop(channel);
    State().sources[static_cast<size_t>(channel)].taken = false;
}

void AudioDevice::Play(int channel, const AudioClip& clip, float volume, bool loop) {
    if (channel < 0 || channel >= SOURCE_CHANNELS) return;
    Channel& c = State().sources[static_cast<size_t>(channel)];
    // Noted for both backends before they part: the silent one works out the end from these
    // fields, the mixer one checks its chunk against the clip.
    c.clip = &clip;
    c.start = Now();
    c.loop = loop;
    const_cast<AudioClip&>(clip).playCount += 1;
    if (State().backend != Backend::Mixer) return;
    if (Mix_Chunk* chunk = ChunkFor(clip)) {
        // Set before the start, so the first samples do not sound at the channel's previous level.
        media::Mixer()->Volume(channel, ToMixerVolume(volume));
        // The third argument is the number of repeats, -1 for endless and 0 for a single pass; the
        // last -1 sets no time limit.
        media::Mixer()->PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1);
    }
}

void AudioDevice::Stop(int channel) {
    if (channel < 0 || channel >= SOURCE_CHANNELS) return;
    State().sources[static_cast<size_t>(channel)].clip = nullptr;
    if (State().backend == Backend::Mixer) media::Mixer()->HaltChannel(channel);
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (channel < 0 || channel >= SOURCE_CHANNELS) return;
    if (State().backend == Backend::Mixer) media::Mixer()->Volume(channel, ToMixerVolume(volume));
}

bool AudioDevice::IsPlaying(int channel) {
    if (channel < 0 || channel >= SOURCE_CHANNELS) return false;
    const Channel& c = State().sources[static_cast<size_t>(channel)];
    if (State().backend != Backend::Mixer) return SilentPlaying(c);
    // The null test guards the dereference after it. Matching the chunk makes sure the busy
    // channel is sounding the noted clip and not another.
    return c.clip && media::Mixer()->Playing(channel) &&
           media::Mixer()->GetChunk(channel) == c.clip->deviceData;
}

void AudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
    DeviceState& s = State();
    if (s.backend == Backend::Mixer) {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return;
        // -1 lets the mixer choose a free channel, and it passes over the reserved ones that
        // belong to sources.
        const int channel = media::Mixer()->PlayChannelTimed(-1, chunk, 0, -1);
        if (channel < SOURCE_CHANNELS) return;  // none free: dropped
        const_cast<AudioClip&>(clip).playCount += 1;
        // The channel is known only once the mixer has picked it, so here the volume follows the
        // start.
        media::Mixer()->Volume(channel, ToMixerVolume(volume));
        s.oneShots[static_cast<size_t>(channel - SOURCE_CHANNELS)] = Channel{&clip, Now(), false, true};
        return;
    }
    // Without a mixer the clock decides which slot is free: the first one empty or past its clip's
    // length is reused. With all eight sounding the clip is dropped and not counted.
    for (Channel& c : s.oneShots) {
        if (!SilentPlaying(c)) {
            c = Channel{&clip, Now(), false, true};
            const_cast<AudioClip&>(clip).playCount += 1;
            return;
        }
    }
}

// Appends without clearing `out`, and a clip sounding on two channels is listed twice.
void AudioDevice::PlayingOneShots(std::vector<const AudioClip*>& out) {
    DeviceState& s = State();
    for (size_t i = 0; i < s.oneShots.size(); ++i) {
        const Channel& c = s.oneShots[i];
        bool playing = false;
        if (s.backend == Backend::Mixer) {
            const int channel = static_cast<int>(i) + SOURCE_CHANNELS;
            playing = c.clip && media::Mixer()->Playing(channel) &&
                      media::Mixer()->GetChunk(channel) == c.clip->deviceData;
        } else {
            playing = SilentPlaying(c);
        }
        if (playing) out.push_back(c.clip);
    }
}

void AudioDevice::Prepare(const AudioClip& clip) {
    if (State().backend == Backend::Mixer) ChunkFor(clip);
}

// Clears the table on either backend, since SilentPlaying would otherwise read the length of a
// destroyed clip.
void AudioDevice::Forget(AudioClip& clip) {
    DeviceState& s = State();
    for (Channel& c : s.sources) {
        if (c.clip == &clip) c.clip = nullptr;
    }
    for (Channel& c : s.oneShots) {
        if (c.clip == &clip) c.clip = nullptr;
    }
    auto it = std::find(s.prepared.begin(), s.prepared.end(), &clip);
    if (it == s.prepared.end()) return;
    // Taken off the list so that Close does not free the same chunk again.
    s.prepared.erase(it);
    if (s.backend == Backend::Mixer) media::Mixer()->FreeChunk(static_cast<Mix_Chunk*>(clip.deviceData));
    clip.deviceData = nullptr;
}

}  // namespace vx
