#include "game/scenery/SoundBank.h"

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synth.h"

namespace vx {

namespace {

using Wave = Synth::Wave;

// A four-bar loop in A minor (Am, F, C, G) at 112 beats a minute: bass on the strong beats,
// an eighth-note arpeggio, kick, snare and hats. It loops seamlessly because every note ends
// inside the loop.
constexpr float BEAT = 60.0f / 112.0f;
constexpr float BAR = 4 * BEAT;
// Each clip's length, known before it is made.
constexpr float MUSIC_SECONDS = 4 * BAR;
constexpr float HUM_SECONDS = 4.0f;
constexpr float WIND_SECONDS = 5.0f;
constexpr float BIRDS_SECONDS = 3.0f;
constexpr float HIT_SECONDS = 0.14f;
constexpr float KILL_SECONDS = 0.4f;
constexpr float COIN_SECONDS = 0.3f;

std::unique_ptr<AudioClip> MakeMusic() {
    struct Chord {
        float bass;
        std::array<float, 3> tones;
    };
    const std::array<Chord, 4> chords{{
        {110.00f, {220.00f, 261.63f, 329.63f}},  // Am
        {87.31f, {174.61f, 220.00f, 261.63f}},   // F
        {130.81f, {261.63f, 329.63f, 392.00f}},  // C
        {98.00f, {196.00f, 246.94f, 293.66f}},   // G
    }};
    Synth s(MUSIC_SECONDS);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const float t0 = static_cast<float>(bar) * BAR;
        const Chord& c = chords[bar];
        s.Note(t0, 2 * BEAT * 0.95f, c.bass, 0.50f, Wave::Triangle, 0.01f, 0.5f);
        s.Note(t0 + 2 * BEAT, 2 * BEAT * 0.95f, c.bass, 0.45f, Wave::Triangle, 0.01f, 0.5f);
        // Soft pad under the arpeggio.
        for (float tone : c.tones) s.Note(t0, BAR * 0.98f, tone, 0.06f, Wave::Sine, 0.2f, 0.6f);
        for (int step = 0; step < 8; ++step) {
            const float t = t0 + static_cast<float>(step) * BEAT / 2;
            const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            const float tone = c.tones[static_cast<size_t>(order[step])] * 2;
            s.Note(t, BEAT / 2 * 0.9f, tone, 0.12f, Wave::Square, 0.004f, 0.15f);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const float t = t0 + static_cast<float>(beat) * BEAT;
            if (beat % 2 == 0) {
                s.Sweep(t, 0.18f, 130, 42, 0.9f);
            } else {
                s.Noise(t, 0.14f, 0.35f, 0.5f, true, 77u + static_cast<uint32_t>(bar * 4 + beat));
            }
            s.Noise(t + BEAT / 2, 0.04f, 0.12f, 0.95f, true, 5u + static_cast<uint32_t>(beat));
        }
    }
    return s.ToClip("music", 0.7f);
}

// Low machine hum with a slow rumble: the factory rooms' kind of background.
std::unique_ptr<AudioClip> MakeHum() {
    Synth s(HUM_SECONDS);
    s.Note(0, 4.0f, 55, 0.5f, Wave::Saw, 0.6f, 0.7f);
    s.Note(0, 4.0f, 110, 0.2f, Wave::Sine, 0.6f, 0.7f);
    s.Noise(0, 4.0f, 0.3f, 0.03f, false, 11);
    return s.ToClip("ambience_hum", 0.5f);
}

// Wind: filtered noise that swells and falls.
std::unique_ptr<AudioClip> MakeWind() {
    Synth s(WIND_SECONDS);
    s.Noise(0.0f, 2.6f, 0.6f, 0.05f, false, 21);
    s.Noise(1.8f, 3.2f, 0.5f, 0.08f, false, 22);
    return s.ToClip("ambience_wind", 0.5f);
}

// A few bird chirps: quick rising and falling whistles.
std::unique_ptr<AudioClip> MakeBirds() {
    Synth s(BIRDS_SECONDS);
    const std::array<float, 6> starts{0.1f, 0.28f, 0.9f, 1.05f, 1.9f, 2.3f};
    for (size_t i = 0; i < starts.size(); ++i) {
        const float base = 2200.0f + 300.0f * static_cast<float>(i % 3);
        s.Sweep(starts[i], 0.09f, base, base * 1.5f, 0.3f);
        s.Sweep(starts[i] + 0.09f, 0.07f, base * 1.5f, base * 1.1f, 0.2f);
    }
    return s.ToClip("ambience_birds", 0.4f);
}

// A blade or arrow striking: a bright noise burst over a falling thump.
std::unique_ptr<AudioClip> MakeHit() {
    Synth s(HIT_SECONDS);
    s.Noise(0, 0.08f, 0.7f, 0.6f, true, 31);
    s.Sweep(0, 0.14f, 520, 160, 0.6f, Wave::Triangle);
    return s.ToClip("hit", 0.8f);
}

// A unit falling: a long descending groan and a dull crash.
std::unique_ptr<AudioClip> MakeKill() {
    Synth s(KILL_SECONDS);
    s.Sweep(0, 0.4f, 380, 70, 0.6f, Wave::Saw);
    s.Noise(0.02f, 0.3f, 0.5f, 0.2f, true, 41);
    return s.ToClip("kill", 0.8f);
}

// The coin: two quick bright notes, the second a fourth above.
std::unique_ptr<AudioClip> MakeCoin() {
    Synth s(COIN_SECONDS);
    s.Note(0, 0.08f, 987.77f, 0.5f, Wave::Square, 0.002f, 0.6f);
    s.Note(0.07f, 0.23f, 1318.51f, 0.5f, Wave::Square, 0.002f, 0.1f);
    return s.ToClip("coin", 0.6f);
}

}  // namespace

const SoundBank& SoundBank::Get() {
    static const SoundBank bank;
    return bank;
}

SoundBank::SoundBank() {
    // Each clip is synthesised when its samples are first needed: at once for a sound device
    // (which takes its copy now), never in a headless game, which plays silently.
    auto keep = [this](const char* name, float seconds, std::unique_ptr<AudioClip> (*make)()) {
        owned_.push_back(std::make_unique<AudioClip>(name, Synth::SampleCount(seconds),
                                                     [make] { return make()->samples(); }));
        AudioDevice::Prepare(*owned_.back());
        return owned_.back().get();
    };
    music = keep("music", MUSIC_SECONDS, MakeMusic);
    ambience = {keep("ambience_hum", HUM_SECONDS, MakeHum), keep("ambience_wind", WIND_SECONDS, MakeWind),
                keep("ambience_birds", BIRDS_SECONDS, MakeBirds)};
    hit = keep("hit", HIT_SECONDS, MakeHit);
    kill = keep("kill", KILL_SECONDS, MakeKill);
    coin = keep("coin", COIN_SECONDS, MakeCoin);
}

}  // namespace vx
