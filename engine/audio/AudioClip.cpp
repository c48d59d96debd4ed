#include "engine/audio/AudioClip.h"

#include <cstdlib>

#include "engine/audio/AudioDevice.h"

namespace vx {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
    AudioDevice::Forget(*this);
}

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : samples_) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.0f;
}

}  // namespace vx
