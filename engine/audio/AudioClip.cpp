/*
 * Holds a clip's samples, given at once or made by a recipe on the first samples() call, Peak()
 * included; length() needs only the count.
 */
#include "engine/audio/AudioClip.h"

#include <cstdlib>

#include "engine/audio/AudioDevice.h"

namespace vx {

// The count is read before the samples are moved because sampleCount_ is declared ahead of
// samples_.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleCount_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, size_t sampleCount, std::function<std::vector<int16_t>()> make)
    : name_(std::move(name)), sampleCount_(sampleCount), make_(std::move(make)) {}

const std::vector<int16_t>& AudioClip::samples() const {
    if (make_) {
        samples_ = make_();
        make_ = nullptr;
        // The length was told in advance and may already have been used: it holds.
        samples_.resize(sampleCount_, 0);
    }
    return samples_;
}

AudioClip::~AudioClip() {
    // Runs while the clip's members still exist.
    AudioDevice::Forget(*this);
}

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.0f;
}

}  // namespace vx
