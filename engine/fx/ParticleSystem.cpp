#include "engine/fx/ParticleSystem.h"

#include "engine/core/Time.h"

namespace vx {

// Its Update only counts the time of a play: a stopped effect (most of a unit's, most of the
// time) is not visited each frame.
ParticleSystem::ParticleSystem() {
    drawKind_ = DrawKind::Effect;
    SetUpdateIdle(true);
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    SetUpdateIdle(false);
}

void ParticleSystem::Stop() {
    playing_ = false;
    SetUpdateIdle(true);
}

void ParticleSystem::Update() {
    if (!playing_) {
        SetUpdateIdle(true);
        return;
    }
    elapsed_ += Time::deltaTime();
    if (elapsed_ < duration) return;
    if (loop) {
        elapsed_ = 0;
        return;
    }
    playing_ = false;
    SetUpdateIdle(true);
    if (disableWhenDone) gameObject->SetActive(false);
}

}  // namespace vx
