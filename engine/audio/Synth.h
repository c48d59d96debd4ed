#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class AudioClip;

/// A small additive synthesiser for the sounds the game makes at start: notes with simple
/// waves and envelopes, noise bursts and pitch sweeps mixed into a float buffer, then turned
/// into a clip. Deterministic: the noise has its own seed, never the game's generator.
class Synth {
public:
    enum class Wave { Sine, Square, Triangle, Saw };

    /// A buffer `seconds` long at AudioClip::FREQUENCY.
    explicit Synth(float seconds);
    /// How many samples a synth of `seconds` makes.
    static size_t SampleCount(float seconds);

    /// A note from `start` for `duration` seconds: `attack` rise, exponential decay to
    /// `sustain` share over the note, short release at the end.
    void Note(float start, float duration, float frequency, float amplitude, Wave wave = Wave::Sine,
              float attack = 0.005f, float sustain = 0.3f);
    /// A tone sliding from `fromHz` to `toHz` with a linear fade-out.
    void Sweep(float start, float duration, float fromHz, float toHz, float amplitude,
               Wave wave = Wave::Sine);
    /// White noise through a one-pole low-pass (`brightness` 0..1), with a linear fade-out
    /// (`fade` true) or flat with soft edges.
    void Noise(float start, float duration, float amplitude, float brightness, bool fade = true,
               uint32_t seed = 1);

    /// Scales the mix so its loudest sample is `peak` (0..1) and makes the clip.
    std::unique_ptr<AudioClip> ToClip(const std::string& name, float peak = 0.8f) const;

    size_t sampleCount() const { return mix_.size(); }

private:
    static float Oscillator(Wave wave, double phase);
    size_t Index(float seconds) const;
    std::vector<float> mix_;
};

}  // namespace vx
