// Benchmarks of the budgets that matter: a full 15-against-15 fight simulated headless (how
// much faster than real time), one frame of a fight, and the save written once per kill.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SdlRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "fixtures/GameHarness.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/board/MergeGrid.h"
#include "game/session/SaveLoadManager.h"

// Counts heap allocations, to check that a fight's frames allocate nothing in steady state.
static std::atomic<long long> g_allocations{0};
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vx {
namespace {

/// A game with a full board of level-4 units against an enemy army of fifteen.
std::unique_ptr<GameHarness> FullBoardGame() {
    auto game = std::make_unique<GameHarness>();
    game->WaitForGameScene();
    PreferenceStore::Instance().SetInt("first_tutorial", 1);
    MergeGrid* grid = MergeGrid::Instante;
    for (int i = 0; i < 15; ++i)
        grid->AddEntity(i % 3 == 0 ? EntityType::Archer : EntityType::Fighter, 4, false, i, false);
    // Fifteen enemies of the same strength, as a stored composition of the current level.
    std::string army;
    for (int i = 0; i < 15; ++i)
        army += (i ? ":" : "") + std::string(i >= 10 ? "ArcherLVL4_" : "FighterLVL4_") + std::to_string(i);
    LevelController* level = LevelController::Instante;
    PreferenceStore::Instance().SetString(level->CompositionKey(), army);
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
    long long allocations = 0, frames = 0, quietFrames = 0;
    for (auto _ : state) {
        if (GameController::Instante->gameState != GameState::Fight) {
            state.SkipWithError("fight ended before the measurement finished");
            break;
        }
        long long before = g_allocations.load();
        game->Frames(1);
        long long made = g_allocations.load() - before;
        allocations += made;
        quietFrames += made == 0;
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["frames_without_allocation"] =
        frames ? static_cast<double>(quietFrames) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

/// One frame of the lobby drawn by the software renderer at the window's default size.
void BM_RenderLobby(benchmark::State& state) {
    auto game = FullBoardGame();
    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    for (auto _ : state) renderer->Render();
}
BENCHMARK(BM_RenderLobby)->Unit(benchmark::kMillisecond);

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
