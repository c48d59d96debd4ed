/*
 * Adds tones, sweeps and noise into a float buffer, then turns it into a 16-bit clip. Each
 * generator gets its sample range from Index and adds amplitude times envelope times waveform, so
 * sounds may overlap. Nothing is limited while mixing; ToClip scales the whole mix at the end. The
 * constructor fixes the length, and whatever runs past it is cut off.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace vx {

namespace {
constexpr float RATE = static_cast<float>(AudioClip::FREQUENCY);
constexpr float RELEASE = 0.01f;  // seconds of fade at a note's end, so notes never click
}  // namespace

Synth::Synth(float seconds) : mix_(SampleCount(seconds), 0.0f) {}

size_t Synth::SampleCount(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * RATE);
}

// Capped at the buffer's size, so the loops that use it as an end stay in bounds.
size_t Synth::Index(float seconds) const {
    const auto i = static_cast<long>(std::lround(std::max(0.0f, seconds) * RATE));
    return std::min(static_cast<size_t>(i), mix_.size());
}

// `phase` counts cycles, not radians, and only its fraction matters. The triangle runs from -1 at
// 0 through 0 at 0.25 to 1 at 0.5, then back.
float Synth::Oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);  // 0..1
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * p));
        case Wave::Square:
            return p < 0.5 ? 0.6f : -0.6f;  // squares sound louder: kept down
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw:
            return static_cast<float>(2 * p - 1) * 0.7f;
    }
    return 0;
}

void Synth::Note(float start, float duration, float frequency, float amplitude, Wave wave, float attack,
                 float sustain) {
    const size_t from = Index(start), to = Index(start + duration);
    if (to <= from) return;
    const float len = static_cast<float>(to - from) / RATE;
    // Decay rate that reaches `sustain` at the note's end.
    const float decay = -std::log(std::clamp(sustain, 0.001f, 1.0f)) / std::max(len, 1e-3f);
    for (size_t i = from; i < to; ++i) {
        const float t = static_cast<float>(i - from) / RATE;
        // With `attack` 0 the first branch is never taken, so nothing is divided by zero.
        float env = t < attack ? t / attack : std::exp(-decay * (t - attack));
        const float left = len - t;
        if (left < RELEASE) env *= left / RELEASE;
        mix_[i] += amplitude * env * Oscillator(wave, static_cast<double>(frequency) * t);
    }
}

void Synth::Sweep(float start, float duration, float fromHz, float toHz, float amplitude, Wave wave) {
    const size_t from = Index(start), to = Index(start + duration);
    if (to <= from) return;
    const float len = static_cast<float>(to - from) / RATE;
    double phase = 0;
    for (size_t i = from; i < to; ++i) {
        const float t = static_cast<float>(i - from) / RATE;
        const float u = t / len;
        // Phase is summed step by step because the pitch changes: halfway from 400 to 800 Hz a
        // sample adds 600 / RATE of a cycle.
        phase += (fromHz + (toHz - fromHz) * u) / RATE;
        const float env = std::min(1.0f, t / 0.003f) * (1 - u);
        mix_[i] += amplitude * env * Oscillator(wave, phase);
    }
}

void Synth::Noise(float start, float duration, float amplitude, float brightness, bool fade, uint32_t seed) {
    const size_t from = Index(start), to = Index(start + duration);
    if (to <= from) return;
    const float len = static_cast<float>(to - from) / RATE;
    const float k = std::clamp(brightness, 0.01f, 1.0f);
    // Xorshift never leaves zero, so a seed of 0 becomes 1.
    uint32_t state = seed ? seed : 1;
    float low = 0;
    for (size_t i = from; i < to; ++i) {
        // xorshift32: cheap, repeatable noise that leaves the game's generator alone
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        // Moves `low` the share k of the way to the new value: 1 passes the noise unchanged,
        // smaller values dull it.
        low += k * (white - low);
        const float t = static_cast<float>(i - from) / RATE;
        // Rises and falls over 50 ms; a burst of 0.06 s reaches only 0.03 / 0.05 = 0.6.
        const float edge = std::min({1.0f, t / 0.05f, (len - t) / 0.05f});
        const float env = fade ? std::min(1.0f, t / 0.002f) * (1 - t / len) : edge;
        mix_[i] += amplitude * env * low;
    }
}

std::unique_ptr<AudioClip> Synth::ToClip(const std::string& name, float peak) const {
    float loudest = 0;
    for (float s : mix_) loudest = std::max(loudest, std::abs(s));
    // A loudest sample of 1.6 with `peak` 0.8 gives a gain of 0.5. A silent mix gets 0, which
    // avoids dividing by zero.
    const float gain = loudest > 0 ? std::clamp(peak, 0.0f, 1.0f) / loudest : 0;
    std::vector<int16_t> samples(mix_.size());
    for (size_t i = 0; i < mix_.size(); ++i) {
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i] * gain, -1.0f, 1.0f) * 32767));
    }
    return std::make_unique<AudioClip>(name, std::move(samples));
}

}  // namespace vx
