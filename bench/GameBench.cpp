// Benchmarks of the budgets that matter, each reported against its budget in one run:
//   fight_ratio    a full 15-against-15 fight simulated headless, game time over the CPU time of
//                  every thread of the process (budget: at least 6,000 times faster than real
//                  time), the median of five fights
//   us_per_frame   BM_FightArmy/N: the CPU time of every thread per frame of an N-against-N fight
//                  (5, 15 and 30 a side; 30 a side may cost at most 2.2 times 15 a side)
//   cost_30_over_15  BM_ArmyScaling: what a frame of 30 against 30 costs over one of 15 against
//                  15, from fights of the two sizes run in turns (budget: 2.2); beside it
//                  main_thread_30_over_15, the game thread's own (the save writer's one write
//                  a fight weighs less in a longer fight)
//   allocations    heap allocations per frame of a warm fight (budget: 0)
//   save_frame_us  what SaveData() costs the frame that calls it, median (budget: 170 us)
//   render_ms      the busiest frame of a fight drawn by the software renderer at 540x960
//                  (budget: 4.2 ms)
// Every benchmark sets `budget_ratio`: the figure divided by its budget, so 1 or less meets it
// (for the fight, where more is better, the budget divided by the figure; for allocations,
// whose budget is zero, 0 when there are none and 1 + allocations per frame otherwise).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SdlRenderer.h"
#include "fixtures/FullBoardFight.h"
#include "game/battle/GameController.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveLoad.h"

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

constexpr double FIGHT_RATIO_BUDGET = 6000;
constexpr double SAVE_FRAME_BUDGET_US = 170;
constexpr double RENDER_BUDGET_MS = 4.2;
constexpr double LOBBY_BUDGET_MS = 2.5;  // a lobby frame drawn whole

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// CPU time of the calling thread, in seconds: what one core spends on it, whatever else the
// machine is busy with.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU time of every thread of the process (the game's and the save writer's alike), in seconds.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct FightFigures {
    double simulated = 0;  // game seconds
    double cpu = 0;        // every thread's CPU seconds
    double mainCpu = 0;    // the game thread's own
    double wall = 0;
    int frames = 0;
    double savesWritten = 0;  // versions the save writer put on disk during the fight
};

// One fight of `perSide` against `perSide`, from a fresh game; the game's making is not timed.
FightFigures TimeFight(benchmark::State& state, int perSide) {
    state.PauseTiming();
    auto game = full_board::MakeGame(perSide);
    state.ResumeTiming();
    FightFigures f;
    const auto start = Clock::now();
    const double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
    const double t0 = Time::time();
    const uint64_t written0 = SaveFile::BackgroundOutcome().written;
    f.frames = full_board::RunFight(*game);
    // The save writer may still be busy with the fight's last saves: its CPU counts too.
    SaveFile::Flush();
    f.cpu = ProcessCpuSeconds() - cpu0;
    f.mainCpu = ThreadCpuSeconds() - main0;
    f.wall = Seconds(start);
    f.simulated = Time::time() - t0;
    f.savesWritten = static_cast<double>(SaveFile::BackgroundOutcome().written - written0);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
    return f;
}

void BM_FullFight(benchmark::State& state) {
    std::vector<double> ratios, mainRatios, wallRatios;
    double simulated = 0, frames = 0, saves = 0;
    for (auto _ : state) {
        const FightFigures f = TimeFight(state, full_board::FULL_BOARD);
        saves += f.savesWritten;
        ratios.push_back(f.cpu > 0 ? f.simulated / f.cpu : 0);
        mainRatios.push_back(f.mainCpu > 0 ? f.simulated / f.mainCpu : 0);
        wallRatios.push_back(f.wall > 0 ? f.simulated / f.wall : 0);
        simulated += f.simulated;
        frames += f.frames;
    }
    // The budget counts the CPU of every thread (the save writer's too), so work moved off the
    // game's thread is not free. The game thread's own figure and the wall-clock one are shown
    // beside it; on a quiet machine the wall-clock one is close.
    const double ratio = Median(ratios);
    const double n = static_cast<double>(state.iterations());
    state.counters["simulated_s"] = simulated / n;
    state.counters["frames"] = frames / n;
    state.counters["saves_written"] = saves / n;
    state.counters["fight_ratio"] = ratio;
    state.counters["fight_ratio_main_thread"] = Median(mainRatios);
    state.counters["fight_ratio_wall"] = Median(wallRatios);
    state.counters["budget_ratio"] = ratio > 0 ? FIGHT_RATIO_BUDGET / ratio : 0;
}
BENCHMARK(BM_FullFight)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Frame cost against army size: the CPU time of every thread per frame of a fight of N against
/// N, the median of five fights.
void BM_FightArmy(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    std::vector<double> perFrame;
    for (auto _ : state) {
        const FightFigures f = TimeFight(state, perSide);
        perFrame.push_back(f.frames > 0 ? f.cpu / f.frames * 1e6 : 0);
    }
    state.counters["us_per_frame"] = Median(perFrame);
}
BENCHMARK(BM_FightArmy)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(5)->Arg(15)->Arg(30);

/// How the frame's cost grows with the army: fights of 15 and of 30 a side run in turns, so
/// that a machine whose speed drifts between runs (a shared or quiet one that changes its
/// clock) weighs on both sizes alike; the median of each size's CPU per frame, the one over the
/// other.
void BM_ArmyScaling(benchmark::State& state) {
    std::vector<double> small, large, smallMain, largeMain;
    for (auto _ : state) {
        for (const int perSide : {15, 30}) {
            const FightFigures f = TimeFight(state, perSide);
            (perSide == 15 ? small : large).push_back(f.frames > 0 ? f.cpu / f.frames * 1e6 : 0);
            (perSide == 15 ? smallMain : largeMain).push_back(f.frames > 0 ? f.mainCpu / f.frames * 1e6 : 0);
        }
    }
    state.counters["main_thread_30_over_15"] = Median(largeMain) / Median(smallMain);
    const double ratio = Median(small) > 0 ? Median(large) / Median(small) : 0;
    state.counters["us_per_frame_15"] = Median(small);
    state.counters["us_per_frame_30"] = Median(large);
    state.counters["cost_30_over_15"] = ratio;
    state.counters["budget_ratio"] = ratio / 2.2;
}
BENCHMARK(BM_ArmyScaling)->Unit(benchmark::kMillisecond)->Iterations(15);

/// The same fight waited for through the automation protocol (wait-for on the result, as a
/// scripted test does); game time over wall time.
void BM_ScriptedFight(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = full_board::MakeGame();
        state.ResumeTiming();
        const auto start = Clock::now();
        const double t0 = Time::time();
        GameController::Instante->StartFight();
        const std::string ended = game->Command("wait-for gameState Result 600");
        wall += Seconds(start);
        if (ended != "ok") {
            state.SkipWithError(ended.c_str());
            break;
        }
        simulated += Time::time() - t0;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["scripted_ratio"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_ScriptedFight)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Every frame of the second fight of a game (the first one warms the pools and buffers up).
void BM_FightFrame(benchmark::State& state) {
    auto game = full_board::MakeGame();
    full_board::RunFight(*game);
    if (!full_board::BackToLobby(*game)) {
        state.SkipWithError("the lobby never came back after the first fight");
        return;
    }
    full_board::StageEnemyArmy();
    GameController::Instante->StartFight();
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        if (GameController::Instante->gameState != GameState::Fight) {
            state.PauseTiming();
            // The next fight, in the next room: every frame measured is a fight frame.
            if (!full_board::BackToLobby(*game)) {
                state.SkipWithError("the lobby never came back");
                break;
            }
            full_board::StageEnemyArmy();
            GameController::Instante->StartFight();
            state.ResumeTiming();
        }
        const long long before = g_allocations.load();
        game->Frames(1);
        allocations += g_allocations.load() - before;
        ++frames;
    }
    const double perFrame = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["allocations"] = perFrame;
    state.counters["budget_ratio"] = allocations == 0 ? 0 : 1 + perFrame;
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

/// What a save point costs the frame: the median time its SaveData() request takes to return.
void BM_SaveData(benchmark::State& state) {
    auto game = full_board::MakeGame();
    std::vector<double> costs;
    costs.reserve(4096);
    for (auto _ : state) {
        const auto start = Clock::now();
        SaveLoad::SaveData();  // as a save point asks for it, through the start's connection
        costs.push_back(Seconds(start) * 1e6);
        // A save per kill: about one every few frames, not back to back.
        state.PauseTiming();
        game->Frames(1);
        state.ResumeTiming();
    }
    const double median = Median(costs);
    state.counters["save_frame_us"] = median;
    state.counters["budget_ratio"] = median / SAVE_FRAME_BUDGET_US;
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond)->Iterations(400);

/// The busiest frame of a fight with the software renderer: every tenth frame of the fight is
/// drawn three times and keeps its cheapest draw (the others are noise); the costliest of those
/// is the figure.
void BM_RenderFight(benchmark::State& state) {
    auto game = full_board::MakeGame();
    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    double busiest = 0;
    for (auto _ : state) {
        GameController::Instante->StartFight();
        for (int frame = 0; GameController::Instante->gameState == GameState::Fight && frame < 60 * 120;
             ++frame) {
            game->Frames(1);
            if (frame % 10 != 0) continue;
            double best = 1e9;
            for (int k = 0; k < 3; ++k) {
                // The software renderer draws on this thread: its CPU time is the frame's cost,
                // whatever else the machine is doing.
                const double start = ThreadCpuSeconds();
                renderer->Render();
                best = std::min(best, (ThreadCpuSeconds() - start) * 1e3);
            }
            busiest = std::max(busiest, best);
        }
    }
    state.counters["render_ms"] = busiest;
    state.counters["budget_ratio"] = busiest / RENDER_BUDGET_MS;
}
BENCHMARK(BM_RenderFight)->Unit(benchmark::kMillisecond)->Iterations(1);

/// One frame of the lobby drawn whole (no kept layer reused) by the software renderer at the
/// window's default size, as the drawing thread's CPU: the median of the iterations. The
/// world's backdrop pixels are filled again too (the first step always fills them).
void BM_RenderLobby(benchmark::State& state) {
    auto game = full_board::MakeGame();
    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    renderer->Render();  // fonts and pictures are made once
    std::vector<double> ms;
    for (auto _ : state) {
        renderer->InvalidateLayers();
        const double start = ThreadCpuSeconds();
        renderer->Render();
        ms.push_back((ThreadCpuSeconds() - start) * 1e3);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["render_ms"] = median;
    state.counters["budget_ratio"] = median / LOBBY_BUDGET_MS;
}
BENCHMARK(BM_RenderLobby)->Unit(benchmark::kMillisecond);

/// A frame of the same lobby as the window draws it once the board stands still and only the
/// tutorial's hand moves over the HUD: from the kept layer under the hand. The median of the
/// frames, and the share of frames that drew at all.
void BM_RenderLobbyLayered(benchmark::State& state) {
    auto game = full_board::MakeGame();
    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    for (int i = 0; i < 300; ++i) {  // the board's units stop pulsing
        game->Frames(1);
        renderer->RenderIfChanged();
    }
    std::vector<double> ms;
    int drawn = 0, frames = 0;
    for (auto _ : state) {
        game->Frames(1);
        const double start = ThreadCpuSeconds();
        const bool drew = renderer->RenderIfChanged();
        ms.push_back((ThreadCpuSeconds() - start) * 1e3);
        drawn += drew ? 1 : 0;
        ++frames;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["render_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["drawn_share"] = frames ? static_cast<double>(drawn) / frames : 0;
}
BENCHMARK(BM_RenderLobbyLayered)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    vx::Log::SetConsole(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
