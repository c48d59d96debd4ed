#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vx {

/// A sound held in memory: mono 16-bit samples at AudioClip::FREQUENCY. Clips are made by the
/// game (synthesised) and outlive every source that plays them. A clip may be made with its
/// length and a recipe instead of its samples: they are then made the first time they are
/// needed (a headless game, which plays silently, never needs them).
class AudioClip {
public:
    static constexpr int FREQUENCY = 22050;

    AudioClip(std::string name, std::vector<int16_t> samples);
    /// A clip of `sampleCount` samples that `make` returns when they are first asked for.
    AudioClip(std::string name, size_t sampleCount, std::function<std::vector<int16_t>()> make);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<int16_t>& samples() const;
    /// Seconds.
    float length() const { return static_cast<float>(sampleCount_) / FREQUENCY; }
    /// The loudest sample, 0..1 (tests and the state dump).
    float Peak() const;

    /// How many times the device has started this clip (sources and one-shots); a sound that
    /// was dropped (no free channel) does not count.
    int playCount = 0;

    /// The audio device's copy of the clip in its own format; managed by AudioDevice.
    void* deviceData = nullptr;
    std::vector<uint8_t> deviceBuffer;

private:
    std::string name_;
    size_t sampleCount_;
    mutable std::function<std::vector<int16_t>()> make_;  // set until the samples are made
    mutable std::vector<int16_t> samples_;
};

}  // namespace vx
