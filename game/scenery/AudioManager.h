#pragma once
#include "game/core/Singleton.h"

namespace vx {

/// Plays the game's sound effects.
class AudioManager : public Singleton<AudioManager> {
public:
    void PlayKillSound();
    void PlayHitSound();

    int killSounds = 0;
    int hitSounds = 0;
};

}  // namespace vx
