#include "game/scenery/AudioManager.h"

namespace vx {

// The sound effects themselves come with the audio layer; until then the calls are counted so
// the battle's use of them can be observed.
void AudioManager::PlayKillSound() {
    killSounds += 1;
}

void AudioManager::PlayHitSound() {
    hitSounds += 1;
}

}  // namespace vx
