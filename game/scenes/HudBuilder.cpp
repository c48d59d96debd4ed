// The HUD of the game scene, built in code in reference pixels (1080 x 1920).
#include "game/scenes/HudBuilder.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/battle/AppQuit.h"
#include "game/battle/GameController.h"
#include "game/battle/GamemodesPanel.h"
#include "game/battle/LevelBar.h"
#include "game/battle/LevelButtonUnlock.h"
#include "game/battle/RoomFade.h"
#include "game/battle/SettingsPanel.h"
#include "game/battle/UIController.h"
#include "game/board/EntityHealthIndicatorController.h"
#include "game/board/MergeGrid.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/CollectionPanel.h"
#include "game/progression/ResultPanel.h"
#include "game/scenes/PoolBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/session/DebugPanel.h"

namespace vx {
namespace {

// Colours of the HUD.
constexpr Color PANEL_DARK{0.10f, 0.12f, 0.18f, 0.92f};
constexpr Color BUTTON_GREEN{0.22f, 0.70f, 0.32f, 1};
constexpr Color BUTTON_BLUE{0.20f, 0.45f, 0.85f, 1};
constexpr Color BUTTON_GREY{0.35f, 0.37f, 0.42f, 1};
constexpr Color GOLD = COIN_GOLD;

}  // namespace

Hud BuildHud(Scene& scene) {
    GameObject* canvas = kit::Canvas(scene, "OverlayCanvas");
    Transform* root = canvas->transform;

    GameObject* healthParent = kit::Group(scene, root, "HealthIndicators");
    GameObject* top = kit::Group(scene, root, "TopPanel", {540, 1800}, {1080, 240});
    kit::Panel(scene, top->transform, "TopBar", {540, 1830}, {1080, 180}, PANEL_DARK);
    Label* levelText = kit::Text(scene, top->transform, "LevelText", {540, 1860}, {400, 70}, "LEVEL 1", 56);
    Image* coinIcon = kit::Panel(scene, top->transform, "BalanceCoin", {760, 1860}, {64, 64}, GOLD, "coin");
    Label* moneyText = kit::Text(scene, top->transform, "MoneyText", {900, 1860}, {220, 70}, "0", 52, GOLD);
    Image* orbIcon = kit::Panel(scene, top->transform, "ExperienceIcon", {90, 1780}, {64, 64},
                                {0.45f, 0.75f, 1, 1}, "orb");
    Image* levelLineBack =
        kit::Panel(scene, top->transform, "PlayerLevelBar", {300, 1780}, {360, 28}, {0, 0, 0, 0.5f});
    Image* levelLine =
        kit::Panel(scene, levelLineBack->transform, "Fill", {300, 1780}, {356, 24}, {0.45f, 0.75f, 1, 1});
    levelLine->fillMethod = Image::FillMethod::Horizontal;
    levelLine->fillAmount = 0;
    Label* playerLevelText =
        kit::Text(scene, top->transform, "PlayerLevelText", {300, 1730}, {300, 50}, "level 1", 36);
    Image* chapterBack =
        kit::Panel(scene, top->transform, "LevelBar", {540, 1780}, {300, 22}, {0, 0, 0, 0.5f});
    Image* chapterFill =
        kit::Panel(scene, chapterBack->transform, "Fill", {540, 1780}, {296, 18}, BUTTON_GREEN);
    chapterFill->fillMethod = Image::FillMethod::Horizontal;
    chapterFill->fillAmount = 0;
    Label* chapterText =
        kit::Text(scene, chapterBack->transform, "ChapterText", {540, 1740}, {300, 44}, "CHAPTER 1", 34);
    auto* levelBar = chapterBack->gameObject->AddComponent<LevelBar>();
    levelBar->fillLine = chapterFill;
    levelBar->levelText = chapterText;
    Image* connection =
        kit::Panel(scene, top->transform, "ConnectionIndicator", {1050, 1900}, {20, 20}, Color::White());

    GameObject* settingsObj = kit::Group(scene, root, "SettingsController");
    auto* settingsPanel = settingsObj->AddComponent<SettingsPanel>();
    kit::MakeButton(scene, top->transform, "SettingsButton", {70, 1870}, {100, 100}, "SET", BUTTON_GREY,
                    [settingsPanel] { settingsPanel->OpenSettings(); });
    Button* rewardBtn =
        kit::MakeButton(scene, top->transform, "RewardButton", {960, 1740}, {200, 80}, "+500", BUTTON_GREEN);

    // Lobby: fight button and the lobby's side buttons.
    GameObject* lobby = kit::Group(scene, root, "LobbyPanel");
    Button* fightBtn = kit::MakeButton(scene, lobby->transform, "FightButton", {540, 200}, {440, 150},
                                       "FIGHT", BUTTON_GREEN, [] { GameController::Instante->StartFight(); });
    GameObject* modesObj = kit::Group(scene, root, "GamemodesController");
    auto* modes = modesObj->AddComponent<GamemodesPanel>();
    Button* modesBtn = kit::MakeButton(scene, lobby->transform, "GameModesButton", {130, 420}, {180, 120},
                                       "MODES", BUTTON_BLUE, [modes] { modes->OpenGameModes(); });
    auto* modesUnlock = modesBtn->gameObject->AddComponent<LevelButtonUnlock>();
    modesUnlock->minNeedLevel = 2;
    GameObject* collectionPanelObj = kit::Group(scene, root, "Collection");
    auto* collection = collectionPanelObj->AddComponent<CollectionPanel>();
    Button* collectionBtn = kit::MakeButton(scene, lobby->transform, "CollectionButton", {950, 420},
                                            {180, 120}, "CARDS", BUTTON_BLUE, [collection] {
                                                MergeGrid* g = MergeGrid::Instante;
                                                if (g && g->canMove && !g->isDrag)
                                                    collection->panel->SetActive(true);
                                            });
    Image* knob = kit::Panel(scene, collectionBtn->transform, "NewCardMarker", {1020, 470}, {36, 36},
                             {1, 0.2f, 0.2f, 1});
    knob->gameObject->SetActive(false);  // shown by the top panel's refresh when a card is new

    // In the fight: the skill bar's place.
    GameObject* inGame = kit::Group(scene, root, "InGamePanel");
    GameObject* skillButtons = kit::Group(scene, inGame->transform, "SkillButtons", {540, 160}, {900, 200});
    inGame->SetActive(false);
    skillButtons->SetActive(false);

    GameObject* collect = kit::Group(scene, root, "CollectPanel");

    // Result screen.
    Image* resultBg = kit::Panel(scene, root, "ResultPanel", {540, 960}, {900, 900}, PANEL_DARK);
    GameObject* winTitle =
        kit::Text(scene, resultBg->transform, "WinTitle", {540, 1280}, {800, 140}, "VICTORY", 110, GOLD)
            ->gameObject;
    GameObject* loseTitle = kit::Text(scene, resultBg->transform, "LoseTitle", {540, 1280}, {800, 140},
                                      "DEFEAT", 110, {1, 0.4f, 0.4f, 1})
                                ->gameObject;
    Label* winMoney =
        kit::Text(scene, resultBg->transform, "WinMoneyText", {540, 1060}, {600, 100}, "0", 80, GOLD);
    auto* result = resultBg->gameObject->AddComponent<ResultPanel>();
    result->winTitle = winTitle;
    result->loseTitle = loseTitle;
    result->winMoneyText = winMoney;
    result->noThanksBtn =
        kit::MakeButton(scene, resultBg->transform, "NoThanksButton", {540, 700}, {400, 110}, "CONTINUE",
                        BUTTON_GREY, [result] { result->NoThanks(); })
            ->gameObject;
    result->nextBtn = kit::MakeButton(scene, resultBg->transform, "NextButton", {540, 700}, {400, 110},
                                      "NEXT", BUTTON_GREEN, [result] { result->NextLevel(); })
                          ->gameObject;
    result->replayBtn = kit::MakeButton(scene, resultBg->transform, "ReplayButton", {540, 700}, {400, 110},
                                        "REPLAY", BUTTON_BLUE, [result] { result->ReplayLevel(); })
                            ->gameObject;
    resultBg->gameObject->SetActive(false);

    // Overlays.
    Image* settingsBg = kit::ModalWindow(scene, root, "SettingsPanel", {540, 960}, {800, 700}, PANEL_DARK);
    GameObject* settingsOverlay = settingsBg->transform->parent()->gameObject;
    kit::Text(scene, settingsBg->transform, "Title", {540, 1220}, {600, 100}, "SETTINGS", 72);
    kit::MakeButton(scene, settingsBg->transform, "SettingsCloseButton", {540, 720}, {360, 110}, "CLOSE",
                    BUTTON_GREEN, [settingsPanel] { settingsPanel->CloseSettings(); });
    settingsOverlay->SetActive(false);

    Image* modesBg = kit::ModalWindow(scene, root, "GameModesPanel", {540, 960}, {800, 700}, PANEL_DARK);
    GameObject* modesOverlay = modesBg->transform->parent()->gameObject;
    kit::Text(scene, modesBg->transform, "Title", {540, 1220}, {600, 100}, "GAME MODES", 64);
    kit::Text(scene, modesBg->transform, "Soon", {540, 980}, {700, 80}, "More modes are coming", 40);
    kit::MakeButton(scene, modesBg->transform, "GameModesCloseButton", {540, 720}, {360, 110}, "CLOSE",
                    BUTTON_GREEN, [modesOverlay] { modesOverlay->SetActive(false); });
    modesOverlay->SetActive(false);
    modes->gameModesPanel = modesOverlay;

    Image* cardsBg = kit::ModalWindow(scene, collectionPanelObj->transform, "CollectionPanel", {540, 960},
                                      {900, 1300}, PANEL_DARK);
    GameObject* cardsOverlay = cardsBg->transform->parent()->gameObject;
    kit::Text(scene, cardsBg->transform, "Title", {540, 1520}, {600, 100}, "CARDS", 72);
    kit::MakeButton(scene, cardsBg->transform, "CollectionCloseButton", {540, 420}, {360, 110}, "CLOSE",
                    BUTTON_GREEN, [cardsOverlay] { cardsOverlay->SetActive(false); });
    cardsOverlay->SetActive(false);
    collection->panel = cardsOverlay;
    Image* cardInfo = kit::ModalWindow(scene, root, "CardInfo", {540, 960}, {600, 800}, PANEL_DARK);
    GameObject* cardOverlay = cardInfo->transform->parent()->gameObject;
    kit::Text(scene, cardInfo->transform, "CardTitle", {540, 1240}, {560, 80}, "NEW CARD", 56, GOLD);
    kit::MakeButton(scene, cardInfo->transform, "CardInfoButton", {540, 640}, {360, 110}, "OK", BUTTON_GREEN,
                    [cardOverlay] { cardOverlay->SetActive(false); });
    cardOverlay->SetActive(false);
    collection->cardInfo = cardOverlay;

    GameObject* bonusObj = kit::Group(scene, root, "BonusEntityPanel");
    auto* bonus = bonusObj->AddComponent<BonusEntityPanel>();
    bonusObj->SetActive(false);

    Image* noAd = kit::Panel(scene, root, "NoAdInfo", {540, 1100}, {700, 120}, PANEL_DARK);
    kit::Text(scene, noAd->transform, "Text", {540, 1100}, {680, 100}, "No video available", 44);
    noAd->gameObject->SetActive(false);
    Image* noCells = kit::Panel(scene, root, "NoEmptyCellsInfo", {540, 1100}, {700, 120}, PANEL_DARK);
    kit::Text(scene, noCells->transform, "Text", {540, 1100}, {680, 100}, "No empty cells", 44);
    noCells->gameObject->SetActive(false);

    Image* debugBg = kit::Panel(scene, root, "DebugPanel", {540, 560}, {700, 120}, PANEL_DARK);
    auto* debugPanel = debugBg->gameObject->AddComponent<DebugPanel>();
    debugPanel->debugMoneyInputField =
        kit::Text(scene, debugBg->transform, "DebugMoneyInput", {400, 560}, {360, 90}, "", 44);
    kit::MakeButton(scene, debugBg->transform, "DebugMoneyButton", {780, 560}, {220, 90}, "SET", BUTTON_GREY,
                    [debugPanel] { debugPanel->SetMoneyDebug(); });

    Image* fade = kit::Panel(scene, root, "SwitchRoomFade", {540, 960}, {1080, 1920}, {0, 0, 0, 0.85f});
    fade->gameObject->AddComponent<RoomFade>()->image = fade;
    fade->gameObject->SetActive(false);

    Hud hud;
    hud.canvas = canvas;
    hud.healthParent = healthParent;
    hud.topPanel = top;
    hud.levelText = levelText;
    hud.moneyText = moneyText;
    hud.balanceCoin = coinIcon;
    hud.experienceIcon = orbIcon;
    hud.playerLevelLine = levelLine;
    hud.playerLevelText = playerLevelText;
    hud.levelBar = levelBar;
    hud.connectionIndicator = connection;
    hud.settingsButton = top->transform->Find("SettingsButton")->gameObject->GetComponent<Button>();
    hud.rewardButton = rewardBtn;
    hud.lobbyPanel = lobby;
    hud.fightButton = fightBtn;
    hud.gamemodesUnlock = modesUnlock;
    hud.collection = collection;
    hud.collectionButton = collectionBtn;
    hud.newCardMarker = knob->gameObject;
    hud.inGamePanel = inGame;
    hud.skillButtons = skillButtons;
    hud.collectPanel = collect;
    hud.result = result;
    hud.settingsOverlay = settingsOverlay;
    hud.gameModesOverlay = modesOverlay;
    hud.bonusEntityPanel = bonus;
    hud.noAdInfo = noAd->gameObject;
    hud.noEmptyCellsInfo = noCells->gameObject;
    hud.debugPanel = debugBg->gameObject;
    hud.switchRoomFade = fade->gameObject;
    return hud;
}

UIController* AttachHudControllers(Hud& hud) {
    auto* indicators = hud.healthParent->AddComponent<EntityHealthIndicatorController>();
    indicators->parent = hud.healthParent->transform;

    auto* ui = hud.canvas->AddComponent<UIController>();
    ui->OverlayCanvas = hud.canvas;
    ui->debugPanel = hud.debugPanel;
    ui->gamemodesButton = hud.gamemodesUnlock;
    ui->collectionKnob = hud.newCardMarker;
    ui->healthIndicator = indicators;
    ui->rewardBtn = hud.rewardButton;
    ui->levelText = hud.levelText;
    ui->moneyText = hud.moneyText;
    ui->skillButtons = hud.skillButtons;
    ui->balanceCoin = static_cast<RectTransform*>(hud.balanceCoin->transform);
    ui->experienceOrb = static_cast<RectTransform*>(hud.experienceIcon->transform);
    ui->noAdInfo = hud.noAdInfo;
    ui->noEmptyCellsInfo = hud.noEmptyCellsInfo;
    ui->gameModesPanel = hud.gameModesOverlay;
    ui->resultPanel = hud.result;
    ui->collectPanel = hud.collectPanel->transform;
    ui->lobbyPanel = hud.lobbyPanel;
    ui->inGamePanel = hud.inGamePanel;
    ui->settingsPanel = hud.settingsOverlay;
    ui->collectionPanel = hud.collection;
    ui->bonusEntityPanel = hud.bonusEntityPanel;

    hud.canvas->AddComponent<AppQuit>();
    return ui;
}

}  // namespace vx
