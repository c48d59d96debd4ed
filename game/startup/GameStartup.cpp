#include "game/startup/GameStartup.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/GameEnvironment.h"
#include "game/scenes/GameScenes.h"
#include "game/session/SaveLoadManager.h"

namespace vx {

void StartGame(Engine& engine, const GameStart& start) {
    const GameSettings& settings = start.settings;
    PreferenceStore::Instance().OpenOrRecover(start.dataDir / PreferenceStore::FILE_NAME);
    HttpClient::Instance().SetSettings({settings.httpConnectTimeoutMs, settings.httpTotalTimeoutMs,
                                        static_cast<size_t>(settings.httpMaxBytes)});
    Random::InitState(start.seed);
    GameEnvironment::dataDir = start.dataDir;
    GameEnvironment::settings = settings;
    // A start begins with no finger down and no quit asked (the tests start many games in one
    // process).
    Input::Reset();
    Application::ResetQuit();
    // The managers ask for saves through the core seam; this game's saves are SaveLoadManager's.
    SaveLoad::Connect(&SaveLoadManager::SaveData);

    if (start.headless) {
        engine.platformHooks.push_back([] { HttpClient::Instance().Poll(16); });
    } else {
        engine.platformHooks.push_back([] { HttpClient::Instance().Poll(); });
    }
    RegisterGameScenes(engine.scenes());
    engine.scenes().LoadScene(LOADING_SCENE);
}

}  // namespace vx
