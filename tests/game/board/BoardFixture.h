#pragma once
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/LayerMask.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/Vibration.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "fixtures/TestDataDir.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/EntityAnimator.h"
#include "game/board/EntityHealthIndicator.h"
#include "game/board/EntityHealthIndicatorController.h"
#include "game/board/MergeGrid.h"
#include "game/board/MergeSlot.h"
#include "game/core/BalanceSheet.h"
#include "game/core/GameEnvironment.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveLoad.h"
#include "game/progression/CollectionPanel.h"
#include "game/progression/PlayerLevelController.h"
#include "game/scenery/AudioManager.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/PoolBuilder.h"
#include "game/scenes/SceneLayout.h"
#include "game/scenes/SceneWiring.h"
#include "game/session/SaveLoadManager.h"
#include "game/skills/SkillsController.h"

namespace vx::testing {

/// A unit whose passive multipliers the test chooses (the skills of this build answer 1).
class TestEntity : public Entity {
public:
    static inline std::map<SkillType, float> multipliers;

protected:
    float PassiveMultiplier(SkillType type) const override {
        auto it = multipliers.find(type);
        return it == multipliers.end() ? 1.0f : it->second;
    }
};

/// A small game scene for the board tests: a camera looking straight down at the game's board
/// (15 cells over a backing surface), a pool with every unit body, the cloud, the slash and the
/// health bar, the audio manager, and the managers the board and the units talk to (game,
/// level, player level, skills, HUD), parked on an inactive object so that only their fields
/// and operations take part.
class BoardFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60;
    static constexpr float CAMERA_HEIGHT = 30;

    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearRecent();
        PreferenceStore::Instance().Open(PreferenceStore::IN_MEMORY);
        Random::InitState(3);
        Input::Reset();
        TestEntity::multipliers.clear();
        dataDir = MakeTestDataDir("vx-board");
        GameEnvironment::dataDir() = dataDir;
    }
    void TearDown() override {
        Input::Reset();
        RemoveTestDataDir(dataDir);
    }

    static UnitClips Clips() {
        UnitClips clips;
        clips.attackLength = 0.5f;
        clips.attackBlowTime = 0.25f;
        clips.mergeHideLength = 0.5f;
        return clips;
    }

    static ObjectTemplate TestUnitTemplate(EntityType type, int level) {
        ObjectTemplate t;
        t.name = EntityPoolName(type, level);
        t.build = [type, level](GameObject& go) {
            Scene& scene = *go.scene();
            go.AddComponent<NavAgent>();
            GameObject* armature = scene.CreateObject("Armature", go.transform);
            GameObject* model = scene.CreateObject("Model", armature->transform);
            model->AddComponent<Animator>()->controller = MakeUnitController(Clips());
            GameObject* anchor = scene.CreateObject("AttackAnchor", go.transform);
            anchor->transform->SetLocalPosition({0, 1, 1});
            auto* step = scene.CreateObject("StepDust", go.transform)->AddComponent<ParticleSystem>();
            step->loop = true;
            auto* e = go.AddComponent<TestEntity>();
            e->entityType = type;
            e->entityLevel = level;
            e->health = 100;
            e->damage = 10;
            e->stopDistance = 1.5f;
            e->stepVFX = step;
            e->attackVfxName = "SlashVFX";
            e->attackVfxAnchor = {anchor->transform};
            e->armature = armature->transform;
            model->AddComponent<EntityAnimator>()->entity = e;
        };
        return t;
    }

    /// Builds and starts the scene; `extra` adds test-specific objects after the common ones.
    void Build(const std::function<void(Scene&)>& extra = {}) {
        engine.scenes().Register("S", [this, extra](Scene& s) {
            GameObject* camObj = s.CreateObject("Main Camera");
            camObj->transform->SetLocalPosition({0, CAMERA_HEIGHT, layout::BOARD_CENTER.z});
            camObj->transform->SetLocalRotation(Quaternion::Euler(90, 0, 0));  // straight down, +z up
            cam = camObj->AddComponent<Camera>();
            cam->isMain = true;

            grid = BuildBoard(s);

            pool = s.CreateObject("ObjectPooling")->AddComponent<ObjectPooling>();
            for (EntityType type : {EntityType::Fighter, EntityType::Archer}) {
                for (int lvl = 1; lvl <= GameController::MAX_ENTITY_LEVEL; ++lvl)
                    pool->_objectToPool.push_back(
                        {EntityPoolName(type, lvl), TestUnitTemplate(type, lvl), 3, {}});
            }
            // Effects that outlast a drop, so a test sees which ones played.
            pool->_objectToPool.push_back(
                {"CloudVFX", EffectTemplate("CloudVFX", "cloud", 5, Color::White()), 2, {}});
            pool->_objectToPool.push_back(
                {"SlashVFX", EffectTemplate("SlashVFX", "slash", 5, Color::White()), 2, {}});
            pool->_objectToPool.push_back({"HealthIndicator", HealthBarTemplate(), 4, {}});

            GameObject* audioObj = s.CreateObject("Audio");
            audio = audioObj->AddComponent<AudioManager>();
            audio->_musicSource = audioObj->AddComponent<AudioSource>();
            audio->_ambienceSource = audioObj->AddComponent<AudioSource>();
            audio->_soundSource = audioObj->AddComponent<AudioSource>();
            hitClip = Synth(0.1f).ToClip("hit");
            killClip = Synth(0.3f).ToClip("kill");
            coinClip = Synth(0.2f).ToClip("coin");
            audio->_hitSound = hitClip.get();
            audio->_killSound = killClip.get();
            audio->_coinSound = coinClip.get();

            GameObject* managers = s.CreateObject("Managers");
            managers->SetActive(false);
            game = managers->AddComponent<GameController>();
            game->OnBalanceLoaded(LoadBundledBalance(VANTRIX_SOURCE_DATA_DIR "/balance"));
            level = managers->AddComponent<LevelController>();
            level->levelChapters.push_back(LevelChapter{{LevelData{}}, 1.1f, 1.0f});
            playerLevel = managers->AddComponent<PlayerLevelController>();
            skills = managers->AddComponent<SkillsController>();
            ui = managers->AddComponent<UIController>();
            Room room;
            room.camera = cam;
            room.grid = grid;
            SceneParts parts;
            parts.room = &room;
            parts.game = game;
            parts.level = level;
            parts.playerLevel = playerLevel;
            parts.skills = skills;
            parts.ui = ui;
            WireScene(parts);
            collection = managers->AddComponent<CollectionPanel>();
            ui->collectionPanel = collection;
            settingsPanel = s.CreateObject("SettingsPanel");
            settingsPanel->SetActive(false);
            ui->settingsPanel = settingsPanel;
            // Parked managers never run their Awake: they are registered for the test's length.
            singletons.Register(game);
            singletons.Register(level);
            singletons.Register(ui);

            if (extra) extra(s);
        });
        scene = engine.scenes().LoadScene("S");
    }

    /// One frame of 1/60 s; `events` reports this frame's input.
    void Frame(const std::function<void()>& events = {}) {
        Input::NewFrame();
        if (events) events();
        engine.RunFrame(DT);
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Frame();
    }

    MergeSlot* Cell(int i) const { return grid->_allGridSlots[static_cast<size_t>(i)]; }
    Entity* Unit(int i) const { return Cell(i)->entity; }
    /// Puts a unit straight on a cell, with no effect and no save.
    Entity* Put(EntityType type, int lvl, int cell) {
        grid->AddEntity(type, lvl, false, cell, false);
        return Unit(cell);
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 p = cam->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vector2 ScreenOfCell(int i) const { return ScreenOf(Cell(i)->tr->position()); }

    /// A finger that goes down at `from`, moves over `to` and is lifted there; then the drop plays.
    void Drag(Vector2 from, Vector2 to) {
        Frame([&] { Input::PressTouch(0, from); });
        Frame([&] { Input::MoveTouch(0, from + (to - from) * 0.5f); });
        Frame([&] { Input::MoveTouch(0, to); });
        Frame([&] { Input::ReleaseTouch(0, to); });
        Run(0.4);
    }
    void DragCells(int from, int to) { Drag(ScreenOfCell(from), ScreenOfCell(to)); }

    /// Active bodies of a pool entry.
    int ActiveCount(const std::string& name) const {
        int n = 0;
        for (GameObject* go : pool->Entry(name)->allObjects) n += go->activeInHierarchy() ? 1 : 0;
        return n;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& m : Log::Messages()) {
            if (m == text) return true;
        }
        return false;
    }

    // Clips first: they outlive the scene's sources.
    std::unique_ptr<AudioClip> hitClip, killClip, coinClip;
    // The managers' saves go to the game's writer, as after a start of the game.
    Session session;  // first: what follows is made in it
    SaveConnection saves{&SaveLoadManager::SaveData};
    Engine& engine = session.engine();
    SingletonScope singletons;
    Scene* scene = nullptr;
    std::filesystem::path dataDir;
    Camera* cam = nullptr;
    MergeGrid* grid = nullptr;
    ObjectPooling* pool = nullptr;
    AudioManager* audio = nullptr;
    GameController* game = nullptr;
    LevelController* level = nullptr;
    PlayerLevelController* playerLevel = nullptr;
    SkillsController* skills = nullptr;
    UIController* ui = nullptr;
    CollectionPanel* collection = nullptr;
    GameObject* settingsPanel = nullptr;
};

}  // namespace vx::testing
