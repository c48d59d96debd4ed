// The game scene, built in code: the room with its board and enemy cells, the object pool,
// the HUD, and the managers that join them.

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/BuyEntityButton.h"
#include "game/board/TutorialController.h"
#include "game/board/TutorialMergeHand.h"
#include "game/core/BalanceRead.h"
#include "game/core/BalanceSheet.h"
#include "game/core/DebugBalance.h"
#include "game/core/GameEnvironment.h"
#include "game/progression/PlayerLevelController.h"
#include "game/scenery/AudioManager.h"
#include "game/scenery/SoundBank.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/PoolBuilder.h"
#include "game/scenes/SkillsBuilder.h"
#include "game/scenes/UiMotion.h"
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
    const GameSettings& settings = GameEnvironment::settings;
    // The designers' defaults, bundled with the game: the scene's built-in values.
    const BalanceTable defaults = LoadBundledBalance(settings.bundledDataDir + "/balance");

    Room room = BuildRoom(scene);
    BuildPool(scene, defaults);
    Hud hud = BuildHud(scene);
    SkillHud skillHud = BuildSkillHud(scene, hud);

    // The managers, on one object.
    GameObject* managers = scene.CreateObject("Managers");
    auto* balanceBroadcast = managers->AddComponent<DebugBalance>();
    balanceBroadcast->connectionImage = hud.connectionIndicator;
    auto* save = managers->AddComponent<SaveLoadManager>();
    ReadBalanceInt(defaults, "START GAME MONEY", save->_startMoneyCount);
    for (BuyEntityButton* buy : {hud.buyFighter, hud.buyArcher}) {
        ReadBalanceInt(defaults, "BASE PRICE", buy->_basePrice);
        ReadBalance(defaults, "PRICE COEFFICIENT", buy->_priceCoefficient);
    }
    BuildAudio(*managers);
    BuildServices(scene);

    auto* skills = managers->AddComponent<SkillsController>();
    skills->OnBalanceLoaded(defaults);  // built-in skill values; the downloaded table replaces them
    auto* playerLevel = managers->AddComponent<PlayerLevelController>();
    playerLevel->levelText = hud.playerLevelText;
    playerLevel->levelLine = hud.playerLevelLine;
    playerLevel->OnBalanceLoaded(defaults);

    auto* game = managers->AddComponent<GameController>();
    game->DebugMode = settings.debugMode;
    game->FreeWheel = settings.freeWheel;
    game->playerLevelController = playerLevel;
    game->skillsController = skills;
    game->OnBalanceLoaded(defaults);

    auto* level = managers->AddComponent<LevelController>();
    level->levelChapters = BuildChapters();
    level->OnBalanceLoaded(defaults);
    level->enemySlots = room.enemySlots;
    level->nextRoomPosition = room.nextRoom;
    level->prevRoomPosition = room.prevRoom;
    level->switchRoomFade = hud.switchRoomFade;
    level->levelBar = hud.levelBar;
    level->locationSwitcher = room.switcher;

    auto* tutorial = managers->AddComponent<TutorialController>();
    tutorial->_startFightBtn = hud.fightButton;
    tutorial->_collectionBtn = hud.collectionButton;
    tutorial->_settingsBtn = hud.settingsButton;
    tutorial->_buyFighterBtn = hud.buyFighter->gameObject->GetComponent<Button>();
    tutorial->_buyArcherBtn = hud.buyArcher->gameObject->GetComponent<Button>();
    tutorial->_buyFighterHand = hud.buyFighterHand;
    tutorial->_startFightHand = hud.startFightHand;
    tutorial->mergeHand = hud.mergeHand->GetComponent<TutorialMergeHand>();
    tutorial->_otherLobbyButtons = {hud.rewardButton, hud.gameModesButton};
    // The buttons it locks look locked.
    for (Button* button :
         {tutorial->_startFightBtn, tutorial->_collectionBtn, tutorial->_settingsBtn,
          tutorial->_buyFighterBtn, tutorial->_buyArcherBtn, hud.rewardButton, hud.gameModesButton})
        if (button) button->gameObject->AddComponent<InteractableTint>();

    UIController* ui = AttachHudControllers(hud);
    AttachSkillHud(skillHud, *skills, *ui);
}

}  // namespace vx
