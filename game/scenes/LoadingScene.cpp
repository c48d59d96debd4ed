/*
 * Registers the builders of the loading and game scenes under their scene names, and builds the
 * loading scene itself. That scene has a main camera that also carries the video player, an object
 * holding the balance-data settings, the ads, and a canvas with the progress and version texts.
 * Nothing is looked up by name: each component receives its pointers or settings here, right after
 * it is added, and `LoadingScreen` comes last because it needs the progress label and the video
 * player to exist.
 */
#include "engine/input/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/video/VideoPlayer.h"
#include "game/battle/AppQuit.h"
#include "game/battle/CameraScreenSize.h"
#include "game/battle/GameVersion.h"
#include "game/battle/LoadingScreen.h"
#include "game/core/DebugBalanceLoaded.h"
#include "game/core/GameEnvironment.h"
#include "game/scenes/AdsBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneKit.h"

namespace vx {

void BuildLoadingScene(Scene& scene) {
    GameObject* camObj = scene.CreateObject("Main Camera");
    camObj->transform->SetLocalPosition({0, 10, -14});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->isMain = true;
    camObj->AddComponent<CameraScreenSize>();
    VideoPlayer* video = camObj->AddComponent<VideoPlayer>();

    GameObject* loader = scene.CreateObject("DebugBalanceLoaded");
    auto* balance = loader->AddComponent<DebugBalanceLoaded>();
    // The component's own list sets the number of addresses, so this fills existing slots and
    // never adds one.
    for (size_t i = 0; i < balance->sheetUrls.size(); ++i)
        balance->sheetUrls[i] = GameEnvironment::settings().SheetUrl(i);
    balance->sheetsFolder = GameEnvironment::settings().balanceSheetsDir;
    balance->sheetIds = GameEnvironment::settings().balanceSheetIds;
    balance->bundledDataDir = GameEnvironment::settings().bundledDataDir;
    // The setting is in milliseconds and the component takes seconds: 2500 becomes 2.5, with the
    // fraction kept.
    balance->downloadTimeoutSeconds =
        static_cast<double>(GameEnvironment::settings().balanceDownloadTimeoutMs) / 1000.0;

    // The ad controllers live on one object that survives into the game scene.
    BuildAds(scene);

    GameObject* canvas = kit::Canvas(scene, "LoadingCanvas");
    kit::Panel(scene, canvas->transform, "Backdrop", {540, 960}, {1080, 1920}, {0.08f, 0.09f, 0.14f, 1});
    Label* progress = kit::Text(scene, canvas->transform, "ProgressText", {540, 260}, {600, 90}, "0%", 64);
    Label* version = kit::Text(scene, canvas->transform, "VersionText", {980, 60}, {200, 50}, "", 32);
    version->gameObject->AddComponent<GameVersion>()->txt = version;
    canvas->AddComponent<AppQuit>();

    auto* screen = canvas->AddComponent<LoadingScreen>();
    screen->progressText = progress;
    // This must be a name that `RegisterGameScenes` registers.
    screen->loadScene = GAME_SCENE;
    screen->_player = video;
}

void RegisterGameScenes(SceneManager& scenes) {
    scenes.Register(LOADING_SCENE, BuildLoadingScene);
    scenes.Register(GAME_SCENE, BuildGameScene);
}

}  // namespace vx
