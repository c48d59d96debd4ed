#pragma once
#include <memory>
#include <vector>

namespace vx {

class AudioClip;

/// The game's sounds, synthesised once per run the first time they are asked for: a music
/// loop, three ambience clips, and the hit, kill and coin sounds.
class SoundBank {
public:
    static const SoundBank& Get();

    const AudioClip* music = nullptr;
    std::vector<const AudioClip*> ambience;
    const AudioClip* hit = nullptr;
    const AudioClip* kill = nullptr;
    const AudioClip* coin = nullptr;

private:
    SoundBank();
    std::vector<std::unique_ptr<AudioClip>> owned_;
};

}  // namespace vx
