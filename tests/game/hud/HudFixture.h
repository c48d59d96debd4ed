#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "fixtures/FakeMediationSdk.h"
#include "fixtures/TestDataDir.h"
#include "game/ads/MediationAds.h"
#include "game/battle/GameController.h"
#include "game/battle/GamemodesPanel.h"
#include "game/battle/LevelController.h"
#include "game/battle/SettingsPanel.h"
#include "game/battle/UIController.h"
#include "game/board/MergeGrid.h"
#include "game/core/GameEnvironment.h"
#include "game/core/SaveLoad.h"
#include "game/progression/PlayerLevelController.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/SceneWiring.h"
#include "game/session/SaveLoadManager.h"
#include "game/skills/SkillsController.h"

namespace vx::testing {

/// A small game scene for the HUD and progression tests: the game's own HUD (BuildHud and its
/// controllers), the player level on the HUD's bar, a skills controller, the ad controller, and
/// the managers the HUD reads (game, level, board) parked on an inactive object so that only
/// their fields take part.
class HudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearRecent();
        PreferenceStore::Instance().Open(PreferenceStore::IN_MEMORY);
        Random::InitState(7);
        dataDir = MakeTestDataDir("vx-hud");
        GameEnvironment::dataDir() = dataDir;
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

            hud = BuildHud(s);
            settings = HudPart<SettingsPanel>("SettingsController");
            gameModes = HudPart<GamemodesPanel>("GamemodesController");

            SceneParts parts;
            parts.hud = &hud;
            parts.game = game;
            parts.level = level;
            parts.playerLevel = playerLevel =
                s.CreateObject("PlayerLevel")->AddComponent<PlayerLevelController>();
            parts.skills = skills = s.CreateObject("Skills")->AddComponent<SkillsController>();
            ads = s.CreateObject("Ads")->AddComponent<MediationAds>();
            ui = WireScene(parts);
            if (extra) extra(s);
        });
        scene = engine.scenes().LoadScene("S");
    }

    /// A component the HUD builder puts on the object `name` directly under the canvas.
    template <class T>
    T* HudPart(std::string_view name) const {
        Transform* part = hud.canvas->transform->Find(name);
        return part ? part->gameObject->GetComponent<T>() : nullptr;
    }

    /// Runs frames of 1/60 s for `seconds` of real time.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.RunFrame(1.0 / 60);
    }

    // The managers' saves go to the game's writer, as after a start of the game.
    Session session;  // first: what follows is made in it
    SaveConnection saves{&SaveLoadManager::SaveData};
    FakeMediationSdk sdk;  // gone before the scenes unload: the ad controller then finds none
    Engine& engine = session.engine();
    SingletonScope singletons;
    Scene* scene = nullptr;
    Hud hud;  // the parts of the game's HUD
    SettingsPanel* settings = nullptr;
    GamemodesPanel* gameModes = nullptr;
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
