// The game scene, built in code: the room with its board and enemy cells, the object pool,
// the HUD, and the managers that join them.
#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/board/BuyEntityButton.h"
#include "game/board/TutorialController.h"
#include "game/board/TutorialMergeHand.h"
#include "game/core/BalanceRead.h"
#include "game/core/BalanceSheet.h"
#include "game/core/DebugBalance.h"
#include "game/core/GameEnvironment.h"
#include "game/progression/PlayerLevelController.h"
#include "game/scenery/AudioManager.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/PoolBuilder.h"
#include "game/session/SaveLoadManager.h"
#include "game/skills/SkillsController.h"

namespace vx {

void BuildGameScene(Scene& scene) {
    const GameSettings& settings = GameEnvironment::settings;
    // The designers' defaults, bundled with the game: the scene's built-in values.
    const BalanceTable defaults = LoadBundledBalance(settings.bundledDataDir + "/balance");

    Room room = BuildRoom(scene);
    BuildPool(scene, defaults);
    Hud hud = BuildHud(scene);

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
    managers->AddComponent<AudioManager>();

    auto* skills = managers->AddComponent<SkillsController>();
    auto* playerLevel = managers->AddComponent<PlayerLevelController>();
    playerLevel->levelText = hud.playerLevelText;
    playerLevel->levelLine = hud.playerLevelLine;
    ReadBalanceInt(defaults, "BASE XP", playerLevel->_baseExperience);
    ReadBalance(defaults, "XP COEFFICIENT", playerLevel->_levelCoefficient);

    auto* game = managers->AddComponent<GameController>();
    game->DebugMode = settings.debugMode;
    game->FreeWheel = settings.freeWheel;
    game->playerLevelController = playerLevel;
    game->skillsController = skills;
    for (int l = 1; l <= GameController::MAX_ENTITY_LEVEL; ++l) {
        size_t i = static_cast<size_t>(l - 1);
        ReadBalanceInt(defaults, fmt::format("GoldLVL{}Min", l), game->moneyMin[i]);
        ReadBalanceInt(defaults, fmt::format("GoldLVL{}Max", l), game->moneyMax[i]);
        ReadBalanceInt(defaults, fmt::format("ExperienceLVL{}Min", l), game->experienceMin[i]);
        ReadBalanceInt(defaults, fmt::format("ExperienceLVL{}Max", l), game->experienceMax[i]);
    }

    auto* level = managers->AddComponent<LevelController>();
    level->levelChapters = BuildChapters(defaults);
    ReadBalanceInt(defaults, "BASE HP", level->baseLevelHealth);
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

    AttachHudControllers(hud);
}

}  // namespace vx
