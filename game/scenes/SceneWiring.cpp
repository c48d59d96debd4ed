/*
 * Joins a scene's managers by writing pointers and starting values straight into their fields.
 * WireScene hands out the default balance values first, then links the managers to the HUD and the
 * room, and attaches the HUD's controllers last. A step runs only when the parts it dereferences
 * are present, so a partial scene goes through the same code. The HUD and room must already be
 * built when it is called, because their pointers are read at that moment.
 */
#include "game/scenes/SceneWiring.h"

#include "engine/ui/Button.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/BuyEntityButton.h"
#include "game/board/MergeGrid.h"
#include "game/board/RecycleSlot.h"
#include "game/board/TutorialController.h"
#include "game/board/TutorialMergeHand.h"
#include "game/core/BalanceRead.h"
#include "game/core/DebugBalance.h"
#include "game/core/GameSettings.h"
#include "game/progression/PlayerLevelController.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/SkillsBuilder.h"
#include "game/scenes/UiMotion.h"
#include "game/session/SaveLoadManager.h"
#include "game/skills/SkillsController.h"

namespace vx {

namespace {

// The save manager and the buy buttons get single values written into their fields, while the
// other managers read the table themselves in OnBalanceLoaded. The recycle slot is not served
// here: WireScene passes it the defaults when it links it to the grid.
void ApplyDefaults(SceneParts& parts, const BalanceTable& defaults) {
    if (parts.save) ReadBalanceInt(defaults, "START GAME MONEY", parts.save->_startMoneyCount);
    if (parts.hud) {
        // Both buttons start from the same base price and coefficient.
        for (BuyEntityButton* buy : {parts.hud->buyFighter, parts.hud->buyArcher}) {
            if (!buy) continue;
            ReadBalanceInt(defaults, "BASE PRICE", buy->_basePrice);
            ReadBalance(defaults, "PRICE COEFFICIENT", buy->_priceCoefficient);
        }
    }
    if (parts.skills) parts.skills->OnBalanceLoaded(defaults);
    if (parts.playerLevel) parts.playerLevel->OnBalanceLoaded(defaults);
    if (parts.game) parts.game->OnBalanceLoaded(defaults);
    if (parts.level) parts.level->OnBalanceLoaded(defaults);
}

// The tutorial locks the lobby's buttons and points its hands at them.
void WireTutorial(TutorialController& tutorial, Hud& hud) {
    // Meant to run once per tutorial: another run would append the covers again and add a second
    // tint and listener to each button.
    tutorial._startFightBtn = hud.fightButton;
    tutorial._collectionBtn = hud.collectionButton;
    tutorial._settingsBtn = hud.settingsButton;
    // The HUD holds the BuyEntityButton, but the tutorial needs the Button component on the same
    // object. A missing buy button leaves the field null.
    tutorial._buyFighterBtn = hud.buyFighter ? hud.buyFighter->gameObject->GetComponent<Button>() : nullptr;
    tutorial._buyArcherBtn = hud.buyArcher ? hud.buyArcher->gameObject->GetComponent<Button>() : nullptr;
    tutorial._buyFighterHand = hud.buyFighterHand;
    tutorial._startFightHand = hud.startFightHand;
    tutorial.mergeHand = hud.mergeHand ? hud.mergeHand->GetComponent<TutorialMergeHand>() : nullptr;
    tutorial._otherLobbyButtons = {hud.rewardButton, hud.gameModesButton};
    tutorial._stepLine = hud.tutorialLine;
    tutorial._stepText = hud.tutorialText;
    for (const char* cover : {"CardInfoPanel", "CollectionPanel", "BonusEntityPanel", "SettingsPanel",
                              "GameModesPanel", "AddSkillPanel"}) {
        // Panels are looked up by name under the canvas, so they must exist by now. One that is
        // absent or renamed is skipped without an error.
        if (Transform* t = hud.canvas ? hud.canvas->transform->Find(cover) : nullptr)
            tutorial._covers.push_back(t->gameObject);
    }
    // The buttons it locks look locked.
    for (Button* button :
         {tutorial._startFightBtn, tutorial._collectionBtn, tutorial._settingsBtn, tutorial._buyFighterBtn,
          tutorial._buyArcherBtn, hud.rewardButton, hud.gameModesButton})
        if (button) {
            // The listener added below keeps a plain pointer to the tutorial, so the tutorial must
            // live as long as these buttons can be pressed.
            button->gameObject->AddComponent<InteractableTint>();
            // A press on a locked one tells the player again what to do now.
            button->onRefused.AddListener([t = &tutorial] { t->ShowStepLine(); });
        }
}

}  // namespace

UIController* WireScene(SceneParts& parts) {
    if (parts.defaults) ApplyDefaults(parts, *parts.defaults);
    Hud* hud = parts.hud;
    if (parts.balance && hud) parts.balance->connectionImage = hud->connectionIndicator;
    if (parts.playerLevel && hud) {
        parts.playerLevel->levelText = hud->playerLevelText;
        parts.playerLevel->levelLine = hud->playerLevelLine;
    }
    if (GameController* game = parts.game) {
        // Without settings the game controller keeps the flags it already has.
        if (parts.settings) {
            game->DebugMode = parts.settings->debugMode;
            game->FreeWheel = parts.settings->freeWheel;
        }
        // These two are assigned even when null, so a scene without them leaves the game
        // controller holding null. The camera below is replaced only when the room has one.
        game->playerLevelController = parts.playerLevel;
        game->skillsController = parts.skills;
        if (parts.room && parts.room->camera) game->cam = parts.room->camera;
    }
    if (LevelController* level = parts.level) {
        if (const Room* room = parts.room) {
            level->enemySlots = room->enemySlots;
            level->nextRoomPosition = room->nextRoom;
            level->prevRoomPosition = room->prevRoom;
            level->locationSwitcher = room->switcher;
        }
        if (hud) {
            level->switchRoomFade = hud->switchRoomFade;
            level->levelBar = hud->levelBar;
        }
    }
    if (parts.tutorial && hud) WireTutorial(*parts.tutorial, *hud);
    if (parts.room && parts.room->grid && hud) {
        parts.room->grid->recycleSlot = hud->recycleSlot;
        // The defaults reach the recycle slot only when the scene also has a room with a grid.
        if (hud->recycleSlot && parts.defaults) hud->recycleSlot->OnBalanceLoaded(*parts.defaults);
    }
    // A controller supplied by the caller is kept. A new one is stored back in parts, so the
    // caller sees it there and a later call would not make another.
    if (!parts.ui && hud) parts.ui = AttachHudControllers(*hud);
    // This has to follow the line above, because the skill HUD needs the UI controller that may
    // only just have been made.
    if (parts.skillHud && parts.skills && parts.ui) AttachSkillHud(*parts.skillHud, *parts.skills, *parts.ui);
    return parts.ui;
}

}  // namespace vx
