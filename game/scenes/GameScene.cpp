// The game scene, built in code: camera, the room with its board and enemy cells, the thirty
// rooms, the managers, the object pool with the unit templates, and the HUD.
#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/Camera.h"
#include "engine/input/LayerMask.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/battle/AppQuit.h"
#include "game/battle/CameraScreenSize.h"
#include "game/battle/GameController.h"
#include "game/battle/GamemodesPanel.h"
#include "game/battle/LevelBar.h"
#include "game/battle/LevelButtonUnlock.h"
#include "game/battle/LevelController.h"
#include "game/battle/LocationSwitcher.h"
#include "game/battle/RoomFade.h"
#include "game/battle/SettingsPanel.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/EntityAnimator.h"
#include "game/board/EntityHealthIndicator.h"
#include "game/board/EntityHealthIndicatorController.h"
#include "game/board/MergeEnemySlot.h"
#include "game/board/MergeGrid.h"
#include "game/board/MergeSlot.h"
#include "game/board/TutorialController.h"
#include "game/core/BalanceRead.h"
#include "game/core/BalanceSheet.h"
#include "game/core/DebugBalance.h"
#include "game/core/DebugPanel.h"
#include "game/core/GameEnvironment.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveLoadManager.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/CollectionPanel.h"
#include "game/progression/ExperienceOrb.h"
#include "game/progression/FlyCoin.h"
#include "game/progression/PickupAppear.h"
#include "game/progression/PlayerLevelController.h"
#include "game/progression/ResultPanel.h"
#include "game/scenery/AudioManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/SceneLayout.h"
#include "game/skills/SkillsController.h"

namespace vx {
namespace {

using namespace layout;

// Colours of the HUD.
constexpr Color PANEL_DARK{0.10f, 0.12f, 0.18f, 0.92f};
constexpr Color BUTTON_GREEN{0.22f, 0.70f, 0.32f, 1};
constexpr Color BUTTON_BLUE{0.20f, 0.45f, 0.85f, 1};
constexpr Color BUTTON_GREY{0.35f, 0.37f, 0.42f, 1};
constexpr Color GOLD{1.0f, 0.80f, 0.20f, 1};

/// How a unit of a type fights: fighters in melee, archers from range with an arrow.
struct UnitLook {
    float stopDistance;
    float attackLength;
    float blowTime;
    const char* attackVfx;
};

UnitLook LookOf(EntityType type) {
    if (type == EntityType::Archer) return {6.5f, 1.3f, 0.75f, "ArrowVFX"};
    return {1.7f, 0.95f, 0.5f, "SlashVFX"};
}

ObjectTemplate UnitTemplate(EntityType type, int level, const BalanceTable& defaults) {
    ObjectTemplate t;
    t.name = EntityPoolName(type, level);
    // Built-in stats from the bundled sheets; the downloaded table replaces them.
    int health = 100, damage = 10;
    ReadBalanceInt(defaults, fmt::format("{}LVL{}Health", ToString(type), level), health);
    ReadBalanceInt(defaults, fmt::format("{}LVL{}Damage", ToString(type), level), damage);
    t.build = [type, level, health, damage](GameObject& go) {
        Scene& scene = *go.scene();
        UnitLook look = LookOf(type);
        auto* agent = go.AddComponent<NavAgent>();
        agent->radius = 0.55f;

        GameObject* armature = scene.CreateObject("Armature", go.transform);
        GameObject* model = scene.CreateObject("Model", armature->transform);
        UnitClips clips;
        clips.attackLength = look.attackLength;
        clips.attackBlowTime = look.blowTime;
        auto* anim = model->AddComponent<Animator>();
        anim->controller = MakeUnitController(clips);

        GameObject* anchor = scene.CreateObject("AttackAnchor", go.transform);
        anchor->transform->localPosition =
            type == EntityType::Archer ? Vector3{0, 1.3f, 0.6f} : Vector3{0, 1.0f, 1.0f};

        GameObject* dust = scene.CreateObject("StepDust", go.transform);
        auto* step = dust->AddComponent<ParticleSystem>();
        step->effect = "dust";
        step->loop = true;
        step->duration = 0.5f;

        auto* e = go.AddComponent<Entity>();
        e->entityType = type;
        e->entityLevel = level;
        e->health = health;
        e->damage = damage;
        e->stopDistance = look.stopDistance;
        e->stepVFX = step;
        e->attackVfxName = look.attackVfx;
        e->attackVfxAnchor = {anchor->transform};
        e->armature = armature->transform;
        model->AddComponent<EntityAnimator>()->entity = e;
        AddUnitArt(go, type, level);
    };
    return t;
}

ObjectTemplate EffectTemplate(const std::string& name, const std::string& effect, float duration,
                              Color color) {
    ObjectTemplate t;
    t.name = name;
    t.build = [effect, duration, color](GameObject& go) {
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->effect = effect;
        ps->duration = duration;
        ps->color = color;
        ps->playOnEnable = true;
        ps->disableWhenDone = true;
    };
    return t;
}

template <class Pickup>
ObjectTemplate PickupTemplate(const std::string& name, const std::string& sprite, Color color) {
    ObjectTemplate t;
    t.name = name;
    t.rectTransform = true;
    t.build = [sprite, color](GameObject& go) {
        static_cast<RectTransform*>(go.transform)->sizeDelta = {56, 56};
        auto* img = go.AddComponent<Image>();
        img->sprite = sprite;
        img->color = color;
        go.AddComponent<Pickup>();
        go.AddComponent<PickupAppear>();
    };
    return t;
}

ObjectTemplate HealthBarTemplate() {
    ObjectTemplate t;
    t.name = "HealthIndicator";
    t.rectTransform = true;
    t.build = [](GameObject& go) {
        Scene& scene = *go.scene();
        static_cast<RectTransform*>(go.transform)->sizeDelta = {110, 16};
        GameObject* visible = scene.CreateObject("Bar", go.transform, true);
        static_cast<RectTransform*>(visible->transform)->sizeDelta = {110, 16};
        auto* back = visible->AddComponent<Image>();
        back->color = {0, 0, 0, 0.6f};
        GameObject* fillObj = scene.CreateObject("Fill", visible->transform, true);
        static_cast<RectTransform*>(fillObj->transform)->sizeDelta = {106, 12};
        auto* fill = fillObj->AddComponent<Image>();
        fill->fillAmount = 1;
        fill->fillMethod = Image::FillMethod::Horizontal;
        auto* bar = go.AddComponent<EntityHealthIndicator>();
        bar->img = fill;
        bar->tr = go.transform;
        bar->indicator = visible;
    };
    return t;
}

void BuildPool(Scene& scene, const BalanceTable& defaults) {
    GameObject* poolObj = scene.CreateObject("ObjectPooling");
    auto* pool = poolObj->AddComponent<ObjectPooling>();
    for (EntityType type : {EntityType::Fighter, EntityType::Archer}) {
        for (int level = 1; level <= GameController::MAX_ENTITY_LEVEL; ++level) {
            // Enough bodies for a full board and a full enemy side of the low levels; the pool
            // grows by itself beyond that.
            int count = level <= 3 ? 12 : 8;
            pool->_objectToPool.push_back(
                {EntityPoolName(type, level), UnitTemplate(type, level, defaults), count, {}});
        }
    }
    pool->_objectToPool.push_back(
        {"CloudVFX", EffectTemplate("CloudVFX", "cloud", 0.6f, {1, 1, 1, 0.9f}), 4, {}});
    pool->_objectToPool.push_back(
        {"SlashVFX", EffectTemplate("SlashVFX", "slash", 0.25f, {1, 0.95f, 0.8f, 1}), 24, {}});
    pool->_objectToPool.push_back(
        {"ArrowVFX", EffectTemplate("ArrowVFX", "arrow", 0.35f, {0.9f, 0.8f, 0.5f, 1}), 24, {}});
    pool->_objectToPool.push_back({"HealthIndicator", HealthBarTemplate(), 30, {}});
    pool->_objectToPool.push_back({"FlyCoin", PickupTemplate<FlyCoin>("FlyCoin", "coin", GOLD), 60, {}});
    pool->_objectToPool.push_back(
        {"ExperienceOrb",
         PickupTemplate<ExperienceOrb>("ExperienceOrb", "orb", {0.45f, 0.75f, 1, 1}),
         40,
         {}});
}

}  // namespace

void BuildGameScene(Scene& scene) {
    const GameSettings& settings = GameEnvironment::settings;
    // The designers' defaults, bundled with the game: the scene's built-in values.
    const BalanceTable defaults = LoadBundledBalance(settings.bundledDataDir + "/balance");

    // Camera over the player's side, looking across the room.
    GameObject* camObj = scene.CreateObject("Main Camera");
    camObj->transform->localPosition = CAMERA_POSITION;
    camObj->transform->localRotation = Quaternion::Euler(CAMERA_PITCH, 0, 0);
    auto* cam = camObj->AddComponent<Camera>();
    cam->isMain = true;
    camObj->AddComponent<CameraScreenSize>();

    // Rooms: thirty room objects under the switcher, in room order.
    GameObject* rooms = scene.CreateObject("Locations");
    for (int i = 0; i < LOCATION_COUNT; ++i) {
        GameObject* room = scene.CreateObject(ToString(static_cast<LocationName>(i)), rooms->transform);
        AddRoomArt(*room, static_cast<LocationName>(i));
        room->SetActive(false);
    }
    auto* switcher = rooms->AddComponent<LocationSwitcher>();

    // The board: a backing surface and fifteen cells, three rows of five.
    GameObject* boardObj = scene.CreateObject("MergeGrid");
    GameObject* backing = scene.CreateObject("BoardSurface", boardObj->transform);
    backing->layer = BOARD_LAYER;
    backing->transform->localPosition = BOARD_CENTER;
    auto* surface = backing->AddComponent<BoxCollider>();
    surface->size = BOARD_SURFACE_SIZE;
    AddBoardArt(*backing, BOARD_SURFACE_SIZE);
    GameObject* cells = scene.CreateObject("Cells", boardObj->transform);
    for (int i = 0; i < CELL_COUNT; ++i) {
        GameObject* cell = scene.CreateObject(fmt::format("Cell{}", i), cells->transform);
        cell->layer = CELL_LAYER;
        cell->transform->localPosition = CellPosition(i);
        cell->AddComponent<BoxCollider>()->size = CELL_COLLIDER_SIZE;
        AddCellArt(*cell, *cell->AddComponent<MergeSlot>());
    }
    auto* grid = boardObj->AddComponent<MergeGrid>();
    grid->allGrids = cells->transform;
    grid->_mergeSlotLayerMask = LayerMask::GetMask({CELL_LAYER, BOARD_LAYER});

    // Enemy cells: fighters wanted in front, archers behind.
    GameObject* enemySide = scene.CreateObject("EnemySlots");
    std::vector<MergeEnemySlot*> enemySlots;
    for (int i = 0; i < CELL_COUNT; ++i) {
        GameObject* slot = scene.CreateObject(fmt::format("EnemySlot{}", i), enemySide->transform);
        slot->transform->localPosition = EnemySlotPosition(i);
        auto* s = slot->AddComponent<MergeEnemySlot>();
        s->fighterPriority = FighterPriority(i);
        s->archerPriority = ArcherPriority(i);
        AddEnemySlotArt(*slot);
        enemySlots.push_back(s);
    }
    GameObject* nextRoom = scene.CreateObject("NextRoomPosition");
    nextRoom->transform->localPosition = NEXT_ROOM_POSITION;
    GameObject* prevRoom = scene.CreateObject("PrevRoomPosition");
    prevRoom->transform->localPosition = PREV_ROOM_POSITION;

    BuildPool(scene, defaults);

    // ---- HUD ----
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

    // ---- Managers ----
    GameObject* managers = scene.CreateObject("Managers");
    auto* balanceBroadcast = managers->AddComponent<DebugBalance>();
    balanceBroadcast->connectionImage = connection;
    managers->AddComponent<SaveLoadManager>();
    managers->AddComponent<AudioManager>();

    auto* skills = managers->AddComponent<SkillsController>();
    auto* playerLevel = managers->AddComponent<PlayerLevelController>();
    playerLevel->levelText = playerLevelText;
    playerLevel->levelLine = levelLine;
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
    for (int c = 0; c < CHAPTER_COUNT; ++c) {
        LevelChapter chapter;
        for (int l = 0; l < LEVELS_PER_CHAPTER; ++l)
            chapter.levels.push_back({static_cast<LocationName>(c * LEVELS_PER_CHAPTER + l), ""});
        ReadBalance(defaults, fmt::format("Chapter {} coefficient", c + 1), chapter.levelCoefficient);
        ReadBalance(defaults, fmt::format("Chapter {} money coefficient", c + 1), chapter.moneyCoefficient);
        level->levelChapters.push_back(chapter);
    }
    ReadBalanceInt(defaults, "BASE HP", level->baseLevelHealth);
    level->enemySlots = enemySlots;
    level->nextRoomPosition = nextRoom->transform;
    level->prevRoomPosition = prevRoom->transform;
    level->switchRoomFade = fade->gameObject;
    level->levelBar = levelBar;
    level->locationSwitcher = switcher;

    auto* indicators = healthParent->AddComponent<EntityHealthIndicatorController>();
    indicators->parent = healthParent->transform;

    auto* tutorial = managers->AddComponent<TutorialController>();
    tutorial->_startFightBtn = fightBtn;
    tutorial->_collectionBtn = collectionBtn;
    tutorial->_settingsBtn = top->transform->Find("SettingsButton")->gameObject->GetComponent<Button>();

    auto* ui = canvas->AddComponent<UIController>();
    ui->OverlayCanvas = canvas;
    ui->debugPanel = debugBg->gameObject;
    ui->gamemodesButton = modesUnlock;
    ui->collectionKnob = knob->gameObject;
    ui->healthIndicator = indicators;
    ui->rewardBtn = rewardBtn;
    ui->levelText = levelText;
    ui->moneyText = moneyText;
    ui->skillButtons = skillButtons;
    ui->balanceCoin = static_cast<RectTransform*>(coinIcon->transform);
    ui->experienceOrb = static_cast<RectTransform*>(orbIcon->transform);
    ui->noAdInfo = noAd->gameObject;
    ui->noEmptyCellsInfo = noCells->gameObject;
    ui->gameModesPanel = modesOverlay;
    ui->resultPanel = result;
    ui->collectPanel = collect->transform;
    ui->lobbyPanel = lobby;
    ui->inGamePanel = inGame;
    ui->settingsPanel = settingsOverlay;
    ui->collectionPanel = collection;
    ui->bonusEntityPanel = bonus;

    canvas->AddComponent<AppQuit>();
}

}  // namespace vx
