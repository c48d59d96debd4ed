#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

/// A sound held in memory: mono 16-bit samples at AudioClip::FREQUENCY. Clips are made by the
/// game (synthesised at start) and outlive every source that plays them.
class AudioClip {
public:
    static constexpr int FREQUENCY = 22050;

    AudioClip(std::string name, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    /// Seconds.
    float length() const { return static_cast<float>(samples_.size()) / FREQUENCY; }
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
    std::vector<int16_t> samples_;
};

}  // namespace vx
