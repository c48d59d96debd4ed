/*
 * One coroutine, begun in Start, takes the stages strictly in turn, so the scene load starts only
 * after the fade has ended.
 */
#include "game/battle/LoadingScreen.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/core/DebugBalanceLoaded.h"

namespace vx {

void LoadingScreen::Start() {
    StartCoroutine(LoadGameAsync());
}

Routine LoadingScreen::LoadGameAsync() {
    _player->targetCameraAlpha = 0;
    co_await WaitForSeconds{0.1f};
    while (_player->targetCameraAlpha < 1) {
        _player->targetCameraAlpha += Time::deltaTime() * 0.5f;
        co_await WaitForFixedUpdate{};
    }
    // The last step can overshoot 1, so the alpha is set to exactly 1.
    _player->targetCameraAlpha = 1;

    std::shared_ptr<AsyncOperation> load = SceneManager::Current()->LoadSceneAsync(loadScene);
    load->allowSceneActivation = false;
    // Both conditions must be met: a 300-frame video holds the loop until frame 276, however early
    // the load reaches 0.9.
    while (load->progress < 0.9f || _player->frame() <= _player->frameCount - 25) {
        progressText->text = fmt::format("{}%", static_cast<int>(load->progress * 100));
        co_await WaitForEndOfFrame{};
    }
    progressText->text = "99%";
    // Without a downloader in the scene there is nothing to wait for.
    while (DebugBalanceLoaded::Instante && !DebugBalanceLoaded::Instante->isLoaded) {
        co_await WaitForFixedUpdate{};
    }
    progressText->text = "100%";
    co_await WaitForSeconds{1.0f};
    load->allowSceneActivation = true;
}

}  // namespace vx
