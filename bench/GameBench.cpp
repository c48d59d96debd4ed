// Benchmarks of the budgets that matter: a full 15-against-15 fight simulated headless (how
// much faster than real time), one frame of a fight, and the save written once per kill.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "fixtures/GameHarness.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/board/MergeGrid.h"
#include "game/core/SaveLoadManager.h"

namespace vx {
namespace {

/// A game with a full board of level-4 units against an enemy army of fifteen.
std::unique_ptr<GameHarness> FullBoardGame() {
    auto game = std::make_unique<GameHarness>();
    game->WaitForGameScene();
    PreferenceStore::Instance().SetInt("first_tutorial", 1);
    MergeGrid* grid = MergeGrid::Instante;
    for (int i = 0; i < 15; ++i) grid->AddEntity(i % 3 == 0 ? EntityType::Archer : EntityType::Fighter, 4, false, i, false);
    LevelController* level = LevelController::Instante;
    level->currentGlobalLevel = 12;  // a budget that fills all fifteen enemy cells
    level->LoadLevel();
    return game;
}

void BM_FullFight(benchmark::State& state) {
    double simulated = 0, wall = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = FullBoardGame();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        double t0 = Time::time;
        GameController::Instante->StartFight();
        int n = 0;
        while (GameController::Instante->gameState == GameState::Fight && n < 60 * 600) {
            game->Frames(1);
            ++n;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += Time::time - t0;
        frames += n;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["faster_than_real_time"] = wall > 0 ? simulated / wall : 0;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullFight)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FightFrame(benchmark::State& state) {
    auto game = FullBoardGame();
    GameController::Instante->StartFight();
    game->Frames(60);  // into the melee
    for (auto _ : state) {
        if (GameController::Instante->gameState != GameState::Fight) {
            state.SkipWithError("fight ended before the measurement finished");
            break;
        }
        game->Frames(1);
    }
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_SaveData(benchmark::State& state) {
    auto game = FullBoardGame();
    for (auto _ : state) SaveLoadManager::SaveData();
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    vx::Log::SetConsole(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
