// The game scene, built in code: the room with its board and enemy cells, the object pool,
// the HUD, and the managers that join them.

#include "engine/audio/AudioSource.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/board/TutorialController.h"
#include "game/core/BalanceSheet.h"
#include "game/core/DebugBalance.h"
#include "game/core/GameEnvironment.h"
#include "game/progression/PlayerLevelController.h"
#include "game/scenery/AudioManager.h"
#include "game/scenery/SoundBank.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/ControlsBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/PoolBuilder.h"
#include "game/scenes/SceneWiring.h"
#include "game/scenes/SkillsBuilder.h"
#include "game/services/GetUtmParameter.h"
#include "game/services/Notif.h"
#include "game/session/SaveLoadManager.h"
#include "game/skills/SkillsController.h"

namespace vx {

namespace {

// The sound: a looping music source that starts with the scene, the ambience source and the
// battle's effect source, with the clips synthesised for this run.
void BuildAudio(GameObject& managers) {
    const SoundBank& bank = SoundBank::Get();
    auto* audio = managers.AddComponent<AudioManager>();
    audio->_musicSource = managers.AddComponent<AudioSource>();
    audio->_musicSource->clip = bank.music;
    audio->_musicSource->loop = true;
    audio->_musicSource->playOnAwake = true;
    audio->_ambienceSource = managers.AddComponent<AudioSource>();
    audio->_soundSource = managers.AddComponent<AudioSource>();
    audio->_ambienceSounds = bank.ambience;
    audio->_hitSound = bank.hit;
    audio->_killSound = bank.kill;
    audio->_coinSound = bank.coin;
    // Silent until the manager's start applies the sound switch: the music starts with the
    // scene and must not blare for a frame when the player turned the sound off.
    for (AudioSource* source : {audio->_musicSource, audio->_ambienceSource, audio->_soundSource})
        source->SetVolume(0);
}

// Install attribution and push messages; both do nothing the desktop cannot do.
void BuildServices(Scene& scene) {
    GameObject* services = scene.CreateObject("Services");
    services->AddComponent<GetUtmParameter>();
    services->AddComponent<Notif>();
}

}  // namespace

void BuildGameScene(Scene& scene) {
    const GameSettings& settings = GameEnvironment::settings();
    TutorialController::ForgetUnfinishedTutorial();
    // The designers' defaults, bundled with the game: the scene's built-in values.
    const BalanceTable defaults = LoadBundledBalance(settings.bundledDataDir + "/balance");

    Room room = BuildRoom(scene);
    BuildPool(scene, defaults);
    Hud hud = BuildHud(scene);
    SkillHud skillHud = BuildSkillHud(scene, hud);

    // The managers, on one object, in the order they wake up.
    SceneParts parts;
    parts.room = &room;
    parts.hud = &hud;
    parts.skillHud = &skillHud;
    parts.settings = &settings;
    parts.defaults = &defaults;
    GameObject* managers = scene.CreateObject("Managers");
    parts.balance = managers->AddComponent<DebugBalance>();
    parts.save = managers->AddComponent<SaveLoadManager>();
    BuildAudio(*managers);
    BuildServices(scene);
    parts.skills = managers->AddComponent<SkillsController>();
    parts.playerLevel = managers->AddComponent<PlayerLevelController>();
    parts.game = managers->AddComponent<GameController>();
    parts.level = managers->AddComponent<LevelController>();
    parts.level->levelChapters = BuildChapters();
    parts.tutorial = managers->AddComponent<TutorialController>();
    WireScene(parts);
    BuildControls(scene, room.grid);
}

}  // namespace vx
