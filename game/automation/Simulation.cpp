#include "game/automation/Simulation.h"

#include <fstream>
#include <map>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/AdServices.h"
#include "game/automation/AutomationSession.h"
#include "game/battle/GameController.h"
#include "game/core/GameEnvironment.h"
#include "game/core/SaveFile.h"
#include "game/scenes/GameScenes.h"
#include "game/session/SaveLoadManager.h"
#include "game/startup/GameStartup.h"

namespace vx {
namespace {

// Fights before memory is first measured: pools and caches have grown by then.
constexpr int WARM_UP_FIGHTS = 20;
// Resident growth after the warm-up that still counts as flat (allocator noise, log buffers).
constexpr long FLAT_MEMORY_KB = 32 * 1024;

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * 4;  // 4 KiB pages on the machines we run on
}

// What a soak run must never see: negative gold, a save that differs from the board it saved.
std::string CheckInvariants() {
    GameController* game = GameController::Instante;
    if (game && game->wallet.Gold() < 0) return "gold is negative: " + std::to_string(game->wallet.Gold());
    SaveLoadManager::FlushSaves();
    SaveData saved;
    if (SaveFile::Read(GameEnvironment::SaveFilePath(), saved) != SaveFile::ReadStatus::Ok)
        return "the save cannot be read back";
    const SaveData live = SaveLoadManager::Gather();
    if (saved.allEntity != live.allEntity) return "the saved board differs from the board";
    if (saved.moneyCount != live.moneyCount) return "the saved gold differs from the gold";
    return "";
}

}  // namespace

SimulationResult RunSimulation(const SimulationRun& run) {
    SimulationResult result;
    std::filesystem::create_directories(run.dataDir);
    Log::SetConsole(false);
    Log::OpenFile(run.dataDir / "vantrix.log");
    AudioDevice::UseSilent("balance simulation");

    GameStart start;
    start.dataDir = run.dataDir;
    start.settings = run.settings;
    // Whether videos are offered must not depend on the machine's network.
    start.settings.networkReachable = true;
    start.seed = run.seed;
    start.headless = true;
    std::unique_ptr<Session> game = StartGame(start);
    Engine* engine = &game->engine();
    // The bot plays past the first-run tutorial at once, so every fight saves.
    PreferenceStore::Instance().SetInt("first_tutorial", 1);

    auto frames = [&game](int count) {
        for (int i = 0; i < count; ++i) game->RunFrame(1.0 / 60.0);
    };
    AutomationSession session([&frames] { frames(1); });
    for (int i = 0; i < 60 * 60; ++i) {
        Scene* s = engine->scenes().activeScene();
        if (s && s->name() == GAME_SCENE && GameController::Instante) break;
        frames(1);
    }
    frames(2);
    if (!GameController::Instante) {
        result.problem = "the game scene never started";
        return result;
    }

    BalanceBot bot(session, frames, run.policy);
    std::map<int, int> attempts;  // fights so far at each level of the game
    long warmResident = 0;
    for (int i = 0; i < run.fights; ++i) {
        std::string problem;
        std::optional<FightRecord> fight = bot.PlayOneFight(problem);
        if (!fight) {
            result.problem = "fight " + std::to_string(i + 1) + ": " + problem;
            break;
        }
        ++result.fights;
        fight->attempt = ++attempts[fight->globalLevel];
        if (run.onFight) run.onFight(i, *fight);
        if (std::string broken = CheckInvariants(); !broken.empty()) {
            result.problem = "after fight " + std::to_string(i + 1) + ": " + broken;
            break;
        }
        if (i + 1 == WARM_UP_FIGHTS) warmResident = ResidentKb();
    }
    if (warmResident > 0 && result.problem.empty()) {
        result.residentGrowthKb = ResidentKb() - warmResident;
        if (result.residentGrowthKb > FLAT_MEMORY_KB)
            result.problem = "resident memory grew by " + std::to_string(result.residentGrowthKb / 1024) +
                             " MB after the warm-up";
    }
    session.Execute("quit");
    game.reset();  // writes the last save and closes the preference store
    return result;
}

}  // namespace vx
