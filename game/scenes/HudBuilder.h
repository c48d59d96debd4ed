#pragma once
#include "engine/scene/Scene.h"

namespace vx {

class BonusEntityPanel;
class BuyEntityButton;
class Button;
class CollectionPanel;
class EntityHealthIndicatorController;
class Image;
class Label;
class LevelBar;
class LevelButtonUnlock;
class RectTransform;
class RecycleSlot;
class ResultPanel;
class UIController;

/// The parts of the HUD that the managers and the UI controller are wired to.
struct Hud {
    GameObject* canvas = nullptr;        // "OverlayCanvas"
    GameObject* healthParent = nullptr;  // where the units' health bars live
    GameObject* topPanel = nullptr;
    Label* levelText = nullptr;
    Label* moneyText = nullptr;
    Image* balanceCoin = nullptr;
    Image* experienceIcon = nullptr;
    Image* playerLevelLine = nullptr;
    Label* playerLevelText = nullptr;
    LevelBar* levelBar = nullptr;
    Image* connectionIndicator = nullptr;
    Button* settingsButton = nullptr;
    Button* rewardButton = nullptr;
    Button* gameModesButton = nullptr;
    GameObject* lobbyPanel = nullptr;
    Button* fightButton = nullptr;
    LevelButtonUnlock* gamemodesUnlock = nullptr;
    CollectionPanel* collection = nullptr;
    Button* collectionButton = nullptr;
    GameObject* newCardMarker = nullptr;
    GameObject* inGamePanel = nullptr;
    GameObject* skillButtons = nullptr;
    GameObject* collectPanel = nullptr;
    ResultPanel* result = nullptr;
    GameObject* settingsOverlay = nullptr;
    GameObject* gameModesOverlay = nullptr;
    BonusEntityPanel* bonusEntityPanel = nullptr;
    RectTransform* leftAdEntity = nullptr;  // the side buttons keeping declined bonus offers
    RectTransform* rightAdEntity = nullptr;
    GameObject* noAdInfo = nullptr;
    GameObject* noEmptyCellsInfo = nullptr;
    GameObject* notEnoughGoldInfo = nullptr;
    GameObject* saveBlockedInfo = nullptr;
    GameObject* settingsNotKeptInfo = nullptr;
    GameObject* debugPanel = nullptr;
    BuyEntityButton* buyFighter = nullptr;  // "BuyFighterButton"
    BuyEntityButton* buyArcher = nullptr;   // "BuyArcherButton"
    GameObject* buyFighterHand = nullptr;   // the tutorial's pointers
    GameObject* startFightHand = nullptr;
    GameObject* mergeHand = nullptr;
    GameObject* tutorialLine = nullptr;  // the step's line of words, and its text
    Label* tutorialText = nullptr;
    GameObject* switchRoomFade = nullptr;
    RecycleSlot* recycleSlot = nullptr;  // "RecycleSlot", beside the board
};

/// The HUD canvas with the top bar, the lobby, the fight panel, the result screen, the
/// overlays (settings, game modes, cards, card info), the notices, the debug panel and the room
/// fade. Buttons that talk to managers find them when pressed.
Hud BuildHud(Scene& scene);

/// The controllers that join the HUD to the game once the managers exist: the health-bar
/// controller, the UI controller wired to every HUD part, and the quit key.
UIController* AttachHudControllers(Hud& hud);

}  // namespace vx
