#pragma once
#include "game/core/BalanceSheet.h"

namespace vx {

class BuyEntityButton;
class DebugBalance;
class GameController;
class LevelController;
class PlayerLevelController;
class SaveLoadManager;
class SkillsController;
class TutorialController;
class UIController;
struct GameSettings;
struct Hud;
struct Room;
struct SkillHud;

/// The parts of a game scene whose managers need to know each other. The game scene has them
/// all; a test scene leaves out (null) what it does not build. Every manager is created by the
/// caller, in the order its scene wants them to wake up.
struct SceneParts {
    // Built parts of the world and the HUD.
    const Room* room = nullptr;
    Hud* hud = nullptr;
    const SkillHud* skillHud = nullptr;
    // The managers.
    DebugBalance* balance = nullptr;
    SaveLoadManager* save = nullptr;
    SkillsController* skills = nullptr;
    PlayerLevelController* playerLevel = nullptr;
    GameController* game = nullptr;
    LevelController* level = nullptr;
    TutorialController* tutorial = nullptr;
    /// The HUD's controller: made on the HUD when there is one and none is given.
    UIController* ui = nullptr;
    /// The settings the game was started with (debug mode, the free wheel), when given.
    const GameSettings* settings = nullptr;
    /// The built-in balance values every present manager starts from, when given (a downloaded
    /// table replaces them later through the balance broadcast).
    const BalanceTable* defaults = nullptr;
};

/// Connects the managers of a scene to each other and to the world and HUD parts that are
/// present, gives them the built-in balance values and the start settings, and makes the HUD's
/// controllers. The one place a scene's managers are joined: the game scene and the test
/// scenes call it alike. Returns the UI controller (null without a HUD and without one given).
UIController* WireScene(SceneParts& parts);

}  // namespace vx
