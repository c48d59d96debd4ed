// The HUD of the game scene, built in code in reference pixels (1080 x 1920).
#include "game/scenes/HudBuilder.h"

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/battle/AnimatorObjectDisabler.h"
#include "game/battle/AppQuit.h"
#include "game/battle/GameController.h"
#include "game/battle/GamemodesPanel.h"
#include "game/battle/LevelBar.h"
#include "game/battle/LevelButtonUnlock.h"
#include "game/battle/LevelController.h"
#include "game/battle/RoomFade.h"
#include "game/battle/SettingsPanel.h"
#include "game/battle/UIController.h"
#include "game/board/BuyEntityButton.h"
#include "game/board/DamageNumbers.h"
#include "game/board/DebugAddEntity.h"
#include "game/board/EntityHealthIndicatorController.h"
#include "game/board/MergeGrid.h"
#include "game/board/RecycleSlot.h"
#include "game/board/StartFightButton.h"
#include "game/board/TutorialMergeHand.h"
#include "game/progression/FlyCoin.h"
#include "game/progression/ResultPanel.h"
#include "game/scenes/CardsBuilder.h"
#include "game/scenes/PoolBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/SettingsBuilder.h"
#include "game/scenes/UiMotion.h"
#include "game/session/DebugPanel.h"

namespace vx {
namespace {

// Colours of the HUD.
constexpr Color PANEL_DARK{0.10f, 0.12f, 0.18f, 0.92f};
constexpr Color BUTTON_GREEN{0.22f, 0.70f, 0.32f, 1};
constexpr Color BUTTON_BLUE{0.20f, 0.45f, 0.85f, 1};
constexpr Color BUTTON_GREY{0.35f, 0.37f, 0.42f, 1};
constexpr Color GOLD = COIN_GOLD;
constexpr Color TEXT_GREY{0.75f, 0.76f, 0.8f, 1};
constexpr float NOTICE_SECONDS = 1.8f;
constexpr int DAMAGE_NUMBERS = 32;  // enough for every blow of a full fight's busiest second  // long enough
                                    // to read, short enough not to stand in the way

/// A short notice in the middle of the screen: shown by the game, it plays its clip and its
/// end hides it again.
Image* Notice(Scene& scene, Transform* parent, const std::string& name, const std::string& text) {
    static const std::shared_ptr<const AnimatorController> clip = [] {
        auto controller = std::make_shared<AnimatorController>();
        AnimationClip show{"Show", NOTICE_SECONDS, false, {{NOTICE_SECONDS, "DisableObject"}}};
        controller->AddState("Show", show);
        return controller;
    }();
    Image* panel = kit::Panel(scene, parent, name, {540, 1100}, {700, 120}, PANEL_DARK);
    kit::Text(scene, panel->transform, "Text", {540, 1100}, {680, 100}, text, 44);
    auto* animator = panel->gameObject->AddComponent<Animator>();
    animator->controller = clip;
    animator->unscaledTime = true;  // also read and gone over a paused game (the skill picker)
    panel->gameObject->AddComponent<AnimatorObjectDisabler>();
    panel->gameObject->SetActive(false);
    return panel;
}

/// A lobby buy button: the unit's icon, the price with a coin (affordable or not), or the
/// video offer of two free units (available or not).
BuyEntityButton* BuyButton(Scene& scene, Transform* parent, const char* name, EntityType type, Vector2 at) {
    Button* button = kit::MakeButton(scene, parent, name, at, {250, 180}, "", BUTTON_BLUE);
    Transform* tr = button->transform;
    auto* buy = button->gameObject->AddComponent<BuyEntityButton>();
    buy->_type = type;
    buy->_activeSprite = "button";
    buy->_unactiveSprite = "button-dim";
    buy->_img = button->gameObject->GetComponent<Image>();
    // The price comes first among the labels, so the state dump reads it as the button's text.
    buy->_priceText = kit::Text(scene, tr, "Price", {at.x + 22, at.y - 48}, {150, 60}, "50", 44);
    kit::Panel(scene, tr, "Icon", {at.x, at.y + 30}, {96, 96}, {0.95f, 0.9f, 0.75f, 1},
               type == EntityType::Archer ? "icon-archer" : "icon-fighter");
    buy->_activePanel =
        kit::Panel(scene, tr, "ActivePanel", {at.x - 62, at.y - 48}, {44, 44}, GOLD, "coin")->gameObject;
    buy->_unactivePanel = kit::Panel(scene, tr, "UnactivePanel", {at.x - 62, at.y - 48}, {44, 44},
                                     {0.55f, 0.55f, 0.55f, 1}, "coin")
                              ->gameObject;
    Image* ad = kit::Panel(scene, tr, "AdActivePanel", {at.x, at.y - 48}, {210, 54}, BUTTON_GREEN);
    kit::Text(scene, ad->transform, "Text", {at.x, at.y - 48}, {200, 50}, "VIDEO: 2 FREE", 30);
    buy->_adActivePanel = ad->gameObject;
    Image* noAd = kit::Panel(scene, tr, "AdUnactivePanel", {at.x, at.y - 48}, {210, 54}, BUTTON_GREY);
    kit::Text(scene, noAd->transform, "Text", {at.x, at.y - 48}, {200, 50}, "VIDEO: 2 FREE", 30, TEXT_GREY);
    buy->_adUnactivePanel = noAd->gameObject;
    buy->_unactivePanel->SetActive(false);
    buy->_adActivePanel->SetActive(false);
    buy->_adUnactivePanel->SetActive(false);
    button->AddListener([buy] { buy->OnBuy(); });
    return buy;
}

/// The multiplier wheel: its sectors painted from the same table that reads the pointer, their
/// labels, and the pointer itself. Returns the pointer.
RectTransform* Wheel(Scene& scene, Transform* parent, Vector2 center, float radius) {
    kit::Panel(scene, parent, "WheelRim", center, {radius * 2 + 24, radius * 2 + 24}, {0.95f, 0.75f, 0.2f, 1},
               "circle");
    GameObject* sectors = kit::Group(scene, parent, "WheelSectors", center, {radius * 2, radius * 2});
    const Color colours[] = {{0.30f, 0.62f, 0.35f, 1}, {0.25f, 0.45f, 0.78f, 1}};
    int index = 0;
    for (const ResultPanel::Sector& s : ResultPanel::Sectors()) {
        if (s.to == 360) continue;  // drawn with the first sector, which it continues over 0
        float from = s.from, to = s.to;
        if (from == 0) from = ResultPanel::Sectors().back().from - 360;  // the sector across 0
        // Pointer angles run counter-clockwise from the top; the painter fills clockwise.
        Color c = s.multiplier == 5 ? Color{0.92f, 0.30f, 0.25f, 1} : colours[index % 2];
        if (s.multiplier == 3) c = {0.85f, 0.55f, 0.15f, 1};
        Image* pie = kit::Panel(scene, sectors->transform, "Sector" + std::to_string(index), center,
                                {radius * 2, radius * 2}, c, "circle");
        pie->fillMethod = Image::FillMethod::Radial;
        pie->fillOrigin = 360 - to;
        pie->fillAmount = (to - from) / 360;
        const float mid = (from + to) * 0.5f * 3.14159265f / 180;
        kit::Text(scene, sectors->transform, "Label" + std::to_string(index),
                  {center.x - std::sin(mid) * radius * 0.68f, center.y + std::cos(mid) * radius * 0.68f},
                  {110, 60}, "x" + std::to_string(s.multiplier), 44);
        ++index;
    }
    Image* needle =
        kit::Panel(scene, parent, "Stopper", center, {radius * 2, radius * 2}, {1, 1, 1, 1}, "needle");
    return static_cast<RectTransform*>(needle->transform);
}

}  // namespace

Hud BuildHud(Scene& scene) {
    GameObject* canvas = kit::Canvas(scene, "OverlayCanvas");
    Transform* root = canvas->transform;

    GameObject* healthParent = kit::Group(scene, root, "HealthIndicators");
    // Damage numbers rise over the health bars: a fixed set of labels, reused in turn.
    GameObject* numbersObj = kit::Group(scene, root, "DamageNumbers");
    auto* numbers = numbersObj->AddComponent<DamageNumbers>();
    for (int i = 0; i < DAMAGE_NUMBERS; ++i) {
        Label* number = kit::Text(scene, numbersObj->transform, "Number" + std::to_string(i), {540, 960},
                                  {220, 56}, "", 44);
        number->bold = true;
        number->color.a = 0;
        numbers->labels.push_back(number);
    }
    // The top bar, in three rows: the gold and the room's level; the player's level on the left
    // (an orb, "level N" and the experience line) apart from the chapter's progress under the
    // room's level; and a strip of its own for the skill icons (SkillsBuilder), below which the
    // room's crowd begins.
    GameObject* top = kit::Group(scene, root, "TopPanel", {540, 1795}, {1080, 250});
    kit::Panel(scene, top->transform, "TopBar", {540, 1795}, {1080, 250}, PANEL_DARK);
    // The room: a sword (a fight to win) and "LEVEL N", the chapter's line and name under them;
    // the sword stands far enough left for the widest text, "LEVEL 10".
    kit::Panel(scene, top->transform, "LevelIcon", {372, 1865}, {52, 52}, {0.92f, 0.92f, 0.95f, 1},
               "icon-sword");
    Label* levelText = kit::Text(scene, top->transform, "LevelText", {555, 1865}, {280, 70}, "LEVEL 1", 56);
    Image* coinIcon = kit::Panel(scene, top->transform, "BalanceCoin", {760, 1860}, {64, 64}, GOLD, "coin");
    Label* moneyText = kit::Text(scene, top->transform, "MoneyText", {900, 1860}, {220, 70}, "0", 52, GOLD);
    Image* chapterBack =
        kit::Panel(scene, top->transform, "LevelBar", {555, 1790}, {260, 22}, {0, 0, 0, 0.5f});
    Image* chapterFill =
        kit::Panel(scene, chapterBack->transform, "Fill", {555, 1790}, {256, 18}, BUTTON_GREEN);
    chapterFill->fillMethod = Image::FillMethod::Horizontal;
    chapterFill->fillAmount = 0;
    Label* chapterText =
        kit::Text(scene, chapterBack->transform, "ChapterText", {555, 1756}, {260, 40}, "CHAPTER 1", 30);
    auto* levelBar = chapterBack->gameObject->AddComponent<LevelBar>();
    levelBar->fillLine = chapterFill;
    levelBar->levelText = chapterText;
    // The player: the experience orb, "level N" in small letters, and the experience line. The
    // orb and the coin stay where the flying orbs and coins have always landed.
    Image* orbIcon = kit::Panel(scene, top->transform, "ExperienceIcon", {90, 1780}, {64, 64},
                                {0.45f, 0.75f, 1, 1}, "orb");
    Label* playerLevelText = kit::Text(scene, top->transform, "PlayerLevelText", {265, 1806}, {260, 40},
                                       "level 1", 34, {0.72f, 0.86f, 1, 1});
    Image* levelLineBack =
        kit::Panel(scene, top->transform, "PlayerLevelBar", {265, 1768}, {260, 24}, {0, 0, 0, 0.5f});
    Image* levelLine =
        kit::Panel(scene, levelLineBack->transform, "Fill", {265, 1768}, {256, 20}, {0.45f, 0.75f, 1, 1});
    levelLine->fillMethod = Image::FillMethod::Horizontal;
    levelLine->fillAmount = 0;
    Image* connection =
        kit::Panel(scene, top->transform, "ConnectionIndicator", {1050, 1900}, {20, 20}, Color::White());

    GameObject* settingsObj = kit::Group(scene, root, "SettingsController");
    auto* settingsPanel = settingsObj->AddComponent<SettingsPanel>();
    kit::MakeButton(scene, top->transform, "SettingsButton", {70, 1870}, {100, 100}, "SET", BUTTON_GREY,
                    [settingsPanel] { settingsPanel->OpenSettings(); });
    Button* rewardBtn =
        kit::MakeButton(scene, top->transform, "RewardButton", {960, 1770}, {200, 76}, "+500", BUTTON_GREEN);

    // Lobby: fight button and the lobby's side buttons.
    GameObject* lobby = kit::Group(scene, root, "LobbyPanel");
    Button* fightBtn = kit::MakeButton(scene, lobby->transform, "FightButton", {540, 200}, {440, 150},
                                       "FIGHT", BUTTON_GREEN, [] { GameController::Instante->StartFight(); });
    auto* fightAnim = fightBtn->gameObject->AddComponent<Animator>();
    fightAnim->controller = UiAttentionController();
    fightBtn->gameObject->AddComponent<UiStateMotion>()->animator = fightAnim;
    fightBtn->gameObject->AddComponent<StartFightButton>();
    GameObject* modesObj = kit::Group(scene, root, "GamemodesController");
    auto* modes = modesObj->AddComponent<GamemodesPanel>();
    Button* modesBtn = kit::MakeButton(scene, lobby->transform, "GameModesButton", {130, 420}, {180, 120},
                                       "MODES", BUTTON_BLUE, [modes] { modes->OpenGameModes(); });
    auto* modesUnlock = modesBtn->gameObject->AddComponent<LevelButtonUnlock>();
    modesUnlock->minNeedLevel = 2;
    CardsHud cards;
    BuildLobbyCards(scene, lobby->transform, cards);
    BuyEntityButton* buyFighter =
        BuyButton(scene, lobby->transform, "BuyFighterButton", EntityType::Fighter, {150, 200});
    BuyEntityButton* buyArcher =
        BuyButton(scene, lobby->transform, "BuyArcherButton", EntityType::Archer, {930, 200});
    // The recycle slot below the board's last row, between MODES and CARDS.
    Image* recycleBg = kit::Panel(scene, lobby->transform, "RecycleSlot", {540, 385}, {400, 100},
                                  {0.30f, 0.32f, 0.38f, 0.9f});
    auto* recycle = recycleBg->gameObject->AddComponent<RecycleSlot>();
    recycle->area = static_cast<RectTransform*>(recycleBg->transform);
    recycle->background = recycleBg;
    recycle->label = kit::Text(scene, recycleBg->transform, "Label", {540, 385}, {380, 90}, "RECYCLE", 48);
    Image* lock = kit::Panel(scene, recycleBg->transform, "RecycleLocked", {540, 385}, {400, 100},
                             {0.05f, 0.05f, 0.08f, 0.6f});
    kit::Text(scene, lock->transform, "Label", {540, 385}, {380, 90}, "LOCKED", 40, TEXT_GREY);
    recycle->lockedMark = lock->gameObject;
    recycle->flyCoins = [](int amount, Vector3 from) { FlyCoin::Send(amount, 5, from); };

    // The first-run tutorial's pointers: bobbing hands at the fighter purchase and at the fight,
    // and the drag hand, whose fingertip is its position.
    // The buy hand's fingertip rests on the sword button's upper corner, below the MODES label.
    Image* buyHand = kit::Panel(scene, lobby->transform, "BuyFighterHand", {222, 246}, {90, 112},
                                Color::White(), "hand-down");
    static_cast<RectTransform*>(buyHand->transform)->pivot = {0.5f, 0};
    buyHand->gameObject->AddComponent<UiBob>();
    buyHand->gameObject->SetActive(false);
    // The fight hand rests on the right of FIGHT, below whatever stands over the button.
    Image* fightHand = kit::Panel(scene, lobby->transform, "StartFightHand", {690, 215}, {84, 104},
                                  Color::White(), "hand-down");
    static_cast<RectTransform*>(fightHand->transform)->pivot = {0.5f, 0};
    fightHand->gameObject->AddComponent<UiBob>();
    fightHand->gameObject->SetActive(false);
    // The tutorial's words: one short line per step, on the road between the board and the
    // enemies, where no hand and no button is.
    Image* line = kit::Panel(scene, lobby->transform, "TutorialLine", {540, 1050}, {960, 96},
                             {0.05f, 0.06f, 0.10f, 0.85f});
    Label* lineText = kit::Text(scene, line->transform, "TutorialText", {540, 1050}, {930, 84}, "", 46, GOLD);
    lineText->bold = true;
    line->raycastTarget = false;
    line->gameObject->SetActive(false);

    // The tester's panel (only with "debugMode"): a money field, a level back, an empty board and
    // a unit for free. Built before every overlay, so an open overlay covers it and takes its clicks
    // like any other lobby control.
    Image* debugBg = kit::Panel(scene, root, "DebugPanel", {540, 1580}, {1000, 230}, PANEL_DARK);
    auto* debugPanel = debugBg->gameObject->AddComponent<DebugPanel>();
    Image* fieldBg =
        kit::Panel(scene, debugBg->transform, "DebugMoneyInput", {330, 1630}, {380, 90}, {0, 0, 0, 0.6f});
    auto* field = fieldBg->gameObject->AddComponent<InputField>();
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 10;
    field->textComponent = kit::Text(scene, fieldBg->transform, "Text", {330, 1630}, {360, 80}, "", 44);
    debugPanel->debugMoneyInputField = field;
    kit::MakeButton(scene, debugBg->transform, "DebugMoneyButton", {640, 1630}, {200, 90}, "SET", BUTTON_GREY,
                    [debugPanel] { debugPanel->SetMoneyDebug(); });
    kit::MakeButton(scene, debugBg->transform, "PrevLevelButton", {190, 1520}, {240, 80}, "LEVEL -1",
                    BUTTON_GREY, [] {
                        if (LevelController* level = LevelController::Instante) level->PrevLevel();
                    });
    kit::MakeButton(scene, debugBg->transform, "ClearGridButton", {450, 1520}, {240, 80}, "CLEAR",
                    BUTTON_GREY, [] {
                        if (MergeGrid* grid = MergeGrid::Instante) grid->ClearGrid();
                    });
    Button* addUnit = kit::MakeButton(scene, debugBg->transform, "DebugAddEntityButton", {760, 1520},
                                      {300, 80}, "+ FIGHTER 5", BUTTON_GREY);
    auto* debugAdd = addUnit->gameObject->AddComponent<DebugAddEntity>();
    debugAdd->entityType = EntityType::Fighter;
    debugAdd->entityLevel = 5;
    addUnit->AddListener([debugAdd] { debugAdd->AddEntity(); });

    Image* dragHand =
        kit::Panel(scene, root, "TutorialMergeHand", {540, 960}, {120, 150}, Color::White(), "hand-down");
    static_cast<RectTransform*>(dragHand->transform)->pivot = {0.5f, 0};
    dragHand->gameObject->AddComponent<TutorialMergeHand>();
    dragHand->gameObject->SetActive(false);

    // In the fight: the skill bar's place.
    GameObject* inGame = kit::Group(scene, root, "InGamePanel");
    GameObject* skillButtons = kit::Group(scene, inGame->transform, "SkillButtons", {540, 250}, {900, 200});
    inGame->SetActive(false);
    skillButtons->SetActive(false);

    // Result screen: the title, the wheel over the fight's gold, the claim and the way on.
    Image* resultBg = kit::Panel(scene, root, "ResultPanel", {540, 960}, {900, 1120}, PANEL_DARK);
    Transform* rt = resultBg->transform;
    GameObject* winTitle =
        kit::Text(scene, rt, "WinTitle", {540, 1420}, {800, 140}, "VICTORY", 110, GOLD)->gameObject;
    GameObject* loseTitle =
        kit::Text(scene, rt, "LoseTitle", {540, 1420}, {800, 140}, "DEFEAT", 110, {1, 0.4f, 0.4f, 1})
            ->gameObject;
    auto* result = resultBg->gameObject->AddComponent<ResultPanel>();
    result->winTitle = winTitle;
    result->loseTitle = loseTitle;
    result->spinSpeed = 0.4f;  // 360 degrees a second: readable, and no sector is jumped over
    result->stopper = Wheel(scene, rt, {540, 1120}, 200);
    GameObject* sparkles = kit::Group(scene, rt, "WheelParticles", {540, 1120}, {520, 520});
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 36 * 3.14159265f / 180;
        kit::Panel(scene, sparkles->transform, "Sparkle" + std::to_string(i),
                   {540 + std::sin(a) * 245, 1120 + std::cos(a) * 245}, {26, 26}, {1, 0.92f, 0.5f, 1}, "dot");
    }
    result->wheelParticles = sparkles;
    kit::Panel(scene, rt, "WinCoin", {400, 850}, {70, 70}, GOLD, "coin");
    result->winMoneyText = kit::Text(scene, rt, "WinMoneyText", {560, 850}, {300, 100}, "0", 80, GOLD);
    result->resultCoinsTr = result->winMoneyText->transform;
    Button* claim = kit::MakeButton(scene, rt, "ClaimButton", {540, 710}, {460, 130}, "", BUTTON_GREEN,
                                    [result] { result->Claim(); });
    result->claimBtn = claim->gameObject->GetComponent<Image>();
    result->claimButtonSprites = {"button", "button-dim"};
    // The claim's two looks as animator states, so its state follows the ad check like its sprite.
    static const std::shared_ptr<const AnimatorController> claimLooks = [] {
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Unactive", AnimationClip{"Unactive", 1, true, {}});
        controller->AddState("Active", AnimationClip{"Active", 1, true, {}});
        controller->AddTriggerTransition(AnimatorController::ANY_STATE_NAME, "Active", "Active");
        controller->AddTriggerTransition(AnimatorController::ANY_STATE_NAME, "Unactive", "Unactive");
        return controller;
    }();
    result->claimBtnAnim = claim->gameObject->AddComponent<Animator>();
    result->claimBtnAnim->controller = claimLooks;
    result->claimBtnText = kit::Text(scene, claim->transform, "Label", {600, 710}, {300, 110}, "0", 60);
    // The claim is a video, as every other "▶" offer: the mark, then the coin and the amount.
    // Where the claim is free the panel hides the mark.
    result->claimVideoMark =
        kit::Panel(scene, claim->transform, "Video", {358, 710}, {58, 58}, Color::White(), "icon-video")
            ->gameObject;
    kit::Panel(scene, claim->transform, "Coin", {428, 710}, {60, 60}, GOLD, "coin");
    result->noThanksBtn = kit::MakeButton(scene, rt, "NoThanksButton", {540, 560}, {340, 90}, "NO THANKS",
                                          BUTTON_GREY, [result] { result->NoThanks(); })
                              ->gameObject;
    result->nextBtn =
        kit::MakeButton(scene, rt, "NextButton", {540, 640}, {400, 120}, "NEXT", BUTTON_GREEN, [result] {
            result->NextLevel();
        })->gameObject;
    result->replayBtn =
        kit::MakeButton(scene, rt, "ReplayButton", {540, 640}, {400, 120}, "REPLAY", BUTTON_BLUE, [result] {
            result->ReplayLevel();
        })->gameObject;
    resultBg->gameObject->SetActive(false);

    // Flying coins and orbs, drawn over the result screen so its payout is seen flying home.
    GameObject* collect = kit::Group(scene, root, "CollectPanel");

    BuildBonusReminder(scene, root, cards);

    // Overlays.
    Image* settingsBg = kit::ModalWindow(scene, root, "SettingsPanel", {540, 960}, {800, 700}, PANEL_DARK);
    GameObject* settingsOverlay = settingsBg->transform->parent()->gameObject;
    kit::Text(scene, settingsBg->transform, "Title", {540, 1220}, {600, 100}, "SETTINGS", 72);
    kit::MakeButton(scene, settingsBg->transform, "SettingsCloseButton", {540, 720}, {360, 110}, "CLOSE",
                    BUTTON_GREEN, [settingsPanel] { settingsPanel->CloseSettings(); });
    BuildSettingsControls(scene, settingsBg->transform);
    settingsOverlay->SetActive(false);

    Image* modesBg = kit::ModalWindow(scene, root, "GameModesPanel", {540, 960}, {800, 700}, PANEL_DARK);
    GameObject* modesOverlay = modesBg->transform->parent()->gameObject;
    kit::Text(scene, modesBg->transform, "Title", {540, 1220}, {600, 100}, "GAME MODES", 64);
    kit::Text(scene, modesBg->transform, "Soon", {540, 980}, {700, 80}, "More modes are coming", 40);
    kit::MakeButton(scene, modesBg->transform, "GameModesCloseButton", {540, 720}, {360, 110}, "CLOSE",
                    BUTTON_GREEN, [modesOverlay] { modesOverlay->SetActive(false); });
    modesOverlay->SetActive(false);
    modes->gameModesPanel = modesOverlay;

    BuildCardOverlays(scene, root, cards);

    // The recycle slot's question before a strong unit leaves the board.
    Image* recycleAsk =
        kit::ModalWindow(scene, root, "RecycleConfirmPanel", {540, 960}, {860, 520}, PANEL_DARK);
    recycle->confirmPanel = recycleAsk->transform->parent()->gameObject;
    recycle->confirmText =
        kit::Text(scene, recycleAsk->transform, "Question", {540, 1060}, {800, 200}, "", 48);
    kit::MakeButton(scene, recycleAsk->transform, "RecycleYesButton", {360, 840}, {300, 120}, "RECYCLE",
                    BUTTON_GREEN, [recycle] { recycle->Confirm(); });
    kit::MakeButton(scene, recycleAsk->transform, "RecycleNoButton", {720, 840}, {300, 120}, "KEEP",
                    BUTTON_GREY, [recycle] { recycle->Cancel(); });
    recycle->confirmPanel->SetActive(false);

    Image* noAd = Notice(scene, root, "NoAdInfo", "No video available");
    Image* noCells = Notice(scene, root, "NoEmptyCellsInfo", "No empty cells");
    Image* noGold = Notice(scene, root, "NotEnoughGoldInfo", "Not enough gold");
    // A standing notice at the top while the saved game cannot be read; it takes no clicks.
    Image* saveBlocked =
        kit::Panel(scene, root, "SaveBlockedInfo", {540, 1640}, {1040, 120}, {0.55f, 0.1f, 0.1f, 0.9f});
    kit::Text(scene, saveBlocked->transform, "Text", {540, 1640}, {1020, 110},
              "Saved game unreadable: progress is not saved", 40);
    saveBlocked->gameObject->SetActive(false);
    Image* settingsNotKept =
        kit::Panel(scene, root, "SettingsNotKeptInfo", {540, 1510}, {1040, 120}, {0.55f, 0.1f, 0.1f, 0.9f});
    kit::Text(scene, settingsNotKept->transform, "Text", {540, 1510}, {1020, 110},
              "Settings cannot be saved: changes are not kept this run", 40);
    settingsNotKept->gameObject->SetActive(false);
    BuildShareNotice(scene, root);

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
    hud.gameModesButton = modesBtn;
    hud.lobbyPanel = lobby;
    hud.recycleSlot = recycle;
    hud.fightButton = fightBtn;
    hud.gamemodesUnlock = modesUnlock;
    hud.collection = cards.collection;
    hud.collectionButton = cards.collectionButton;
    hud.newCardMarker = cards.cardsKnob;
    hud.inGamePanel = inGame;
    hud.skillButtons = skillButtons;
    hud.collectPanel = collect;
    // Every coin and orb of a kill flies under this panel: room for a whole fight's worth, so
    // that no kill has to grow its list of children.
    collect->transform->ReserveChildren(256);
    hud.result = result;
    hud.settingsOverlay = settingsOverlay;
    hud.gameModesOverlay = modesOverlay;
    hud.bonusEntityPanel = cards.bonusPanel;
    hud.leftAdEntity = cards.leftAdEntity;
    hud.rightAdEntity = cards.rightAdEntity;
    hud.noAdInfo = noAd->gameObject;
    hud.noEmptyCellsInfo = noCells->gameObject;
    hud.notEnoughGoldInfo = noGold->gameObject;
    hud.saveBlockedInfo = saveBlocked->gameObject;
    hud.settingsNotKeptInfo = settingsNotKept->gameObject;
    hud.debugPanel = debugBg->gameObject;
    hud.switchRoomFade = fade->gameObject;
    hud.buyFighter = buyFighter;
    hud.buyArcher = buyArcher;
    hud.buyFighterHand = buyHand->gameObject;
    hud.startFightHand = fightHand->gameObject;
    hud.mergeHand = dragHand->gameObject;
    hud.tutorialLine = line->gameObject;
    hud.tutorialText = lineText;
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
    ui->notEnoughGoldInfo = hud.notEnoughGoldInfo;
    ui->saveBlockedInfo = hud.saveBlockedInfo;
    ui->settingsNotKeptInfo = hud.settingsNotKeptInfo;
    ui->gameModesPanel = hud.gameModesOverlay;
    ui->resultPanel = hud.result;
    ui->collectPanel = hud.collectPanel->transform;
    ui->lobbyPanel = hud.lobbyPanel;
    ui->inGamePanel = hud.inGamePanel;
    ui->settingsPanel = hud.settingsOverlay;
    ui->collectionPanel = hud.collection;
    ui->bonusEntityPanel = hud.bonusEntityPanel;
    ui->leftAdEntity = hud.leftAdEntity;
    ui->rightAdEntity = hud.rightAdEntity;

    hud.canvas->AddComponent<AppQuit>();
    return ui;
}

}  // namespace vx
