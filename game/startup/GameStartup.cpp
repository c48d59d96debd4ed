#include "game/startup/GameStartup.h"

#include "engine/core/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/AdServices.h"
#include "game/core/GameEnvironment.h"
#include "game/scenes/GameScenes.h"
#include "game/session/SaveLoadManager.h"

namespace vx {
namespace {

// The game scene's first frame writes a new game's defaults (sound, vibration, the first cards,
// the enemies' army); they are committed together once that frame is over.
Routine CommitStartWrites() {
    co_await WaitForEndOfFrame{};
    PreferenceStore::Instance().EndBatch();
}

}  // namespace

std::unique_ptr<Session> StartGame(const GameStart& start) {
    auto session = std::make_unique<Session>();
    const GameSettings& settings = start.settings;
    PreferenceStore::Instance().OpenOrRecover(start.dataDir / PreferenceStore::FILE_NAME);
    // One commit for the start's writes instead of one each: every commit waits for the disk.
    PreferenceStore::Instance().BeginBatch();
    HttpClient::Instance().SetSettings({settings.httpConnectTimeoutMs, settings.httpTotalTimeoutMs,
                                        static_cast<size_t>(settings.httpMaxBytes)});
    Random::InitState(start.seed);
    GameEnvironment::dataDir() = start.dataDir;
    GameEnvironment::settings() = settings;
    // The ad network outlives the engine, so the ad controller can let go of it at the end.
    session->Keep(std::shared_ptr<SimulatedAdNetwork>(InstallDesktopAdServices(settings, start.seed)));
    // The managers ask for saves through the core seam; this game's saves are SaveLoadManager's.
    SaveLoad::Connect(&SaveLoadManager::SaveData);
    if (start.prepare) start.prepare();

    Engine& engine = session->engine();
    if (start.headless) {
        engine.platformHooks.push_back([] { HttpClient::Instance().Poll(16); });
    } else {
        engine.platformHooks.push_back([] { HttpClient::Instance().Poll(); });
    }
    RegisterGameScenes(engine.scenes());
    engine.scenes().sceneLoaded.Subscribe(nullptr, [&engine](Scene& scene) {
        if (scene.name() == GAME_SCENE && PreferenceStore::Instance().InBatch())
            engine.scheduler().Start(nullptr, CommitStartWrites());
    });
    engine.scenes().LoadScene(LOADING_SCENE);
    return session;
}

}  // namespace vx
