#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "fixtures/FakeMediationSdk.h"
#include "fixtures/TestDataDir.h"
#include "game/ads/MediationAds.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/MergeGrid.h"
#include "game/core/GameEnvironment.h"
#include "game/core/SaveLoad.h"
#include "game/progression/PlayerLevelController.h"
#include "game/session/SaveLoadManager.h"
#include "game/skills/SkillsController.h"

namespace vx::testing {

/// A small game scene for the HUD and progression tests: the HUD with its labels and targets,
/// the player level with its bar, the skills controller, and the managers the HUD reads
/// (game, level, board) parked on an inactive object so that only their fields take part.
class HudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearRecent();
        PreferenceStore::Instance().Open(PreferenceStore::IN_MEMORY);
        Random::InitState(7);
        dataDir = MakeTestDataDir("vx-hud");
        GameEnvironment::dataDir = dataDir;
    }
    void TearDown() override { RemoveTestDataDir(dataDir); }

    /// Builds and starts the scene; `extra` adds test-specific objects after the common ones.
    void Build(const std::function<void(Scene&)>& extra = {}) {
        engine.scenes().Register("S", [&](Scene& s) {
            GameObject* managers = s.CreateObject("Managers");
            managers->SetActive(false);
            game = managers->AddComponent<GameController>();
            level = managers->AddComponent<LevelController>();
            grid = managers->AddComponent<MergeGrid>();
            // Parked managers never run their Awake: they are registered for the test's length.
            singletons.Register(game);
            singletons.Register(level);
            singletons.Register(grid);

            GameObject* canvas = s.CreateObject("Canvas", nullptr, true);
            GameObject* hud = s.CreateObject("HUD", canvas->transform, true);
            ui = hud->AddComponent<UIController>();
            ui->levelText = s.CreateObject("LevelText", hud->transform, true)->AddComponent<Label>();
            ui->moneyText = s.CreateObject("MoneyText", hud->transform, true)->AddComponent<Label>();
            ui->collectionKnob = s.CreateObject("CollectionKnob", hud->transform, true);
            ui->skillButtons = s.CreateObject("SkillButtons", hud->transform, true);
            ui->inGamePanel = s.CreateObject("InGamePanel", hud->transform, true);
            ui->lobbyPanel = s.CreateObject("LobbyPanel", hud->transform, true);
            ui->settingsPanel = s.CreateObject("SettingsPanel", hud->transform, true);
            ui->settingsPanel->SetActive(false);
            ui->gameModesPanel = s.CreateObject("GameModesPanel", hud->transform, true);
            ui->gameModesPanel->SetActive(false);
            ui->collectPanel = s.CreateObject("CollectPanel", hud->transform, true)->transform;
            ui->balanceCoin = Rect(s, "BalanceCoin", hud, {100, 1800});
            ui->experienceOrb = Rect(s, "ExperienceIcon", hud, {900, 1800});

            GameObject* player = s.CreateObject("PlayerLevel", hud->transform, true);
            playerLevel = player->AddComponent<PlayerLevelController>();
            playerLevel->levelText =
                s.CreateObject("PlayerLevelText", player->transform, true)->AddComponent<Label>();
            playerLevel->levelLine =
                s.CreateObject("PlayerLevelLine", player->transform, true)->AddComponent<Image>();
            skills = s.CreateObject("Skills")->AddComponent<SkillsController>();
            game->playerLevelController = playerLevel;
            game->skillsController = skills;
            ads = s.CreateObject("Ads")->AddComponent<MediationAds>();
            if (extra) extra(s);
        });
        scene = engine.scenes().LoadScene("S");
    }

    static RectTransform* Rect(Scene& s, const std::string& name, GameObject* parent, Vector2 at) {
        GameObject* go = s.CreateObject(name, parent->transform, true);
        auto* rt = static_cast<RectTransform*>(go->transform);
        rt->SetPosition({at.x, at.y, 0});
        return rt;
    }

    /// Runs frames of 1/60 s for `seconds` of real time.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.RunFrame(1.0 / 60);
    }

    // The managers' saves go to the game's writer, as after a start of the game.
    SaveConnection saves{&SaveLoadManager::SaveData};
    FakeMediationSdk sdk;  // outlives the engine, so the ad controller can let go of it
    Engine engine;
    SingletonScope singletons;
    Scene* scene = nullptr;
    MediationAds* ads = nullptr;
    std::filesystem::path dataDir;
    GameController* game = nullptr;
    LevelController* level = nullptr;
    MergeGrid* grid = nullptr;
    UIController* ui = nullptr;
    PlayerLevelController* playerLevel = nullptr;
    SkillsController* skills = nullptr;
};

}  // namespace vx::testing
