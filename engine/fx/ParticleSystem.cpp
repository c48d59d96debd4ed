#include "engine/fx/ParticleSystem.h"

#include "engine/core/Time.h"

namespace vx {

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Update() {
    if (!playing_) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ < duration) return;
    if (loop) {
        elapsed_ = 0;
        return;
    }
    playing_ = false;
    if (disableWhenDone) gameObject->SetActive(false);
}

}  // namespace vx
