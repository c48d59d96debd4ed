// The instruction budgets: runs the measured pieces of the game once each, with callgrind's
// collection switched on only around them, so that `scripts/check-budgets.sh` can read how many
// instructions each one costs. Instruction counts do not depend on how busy the machine is, so
// CI can hold them to a budget where times would only be noise.
//
// Pieces (each dumped as its own callgrind profile, named after the piece):
//   fight_frame   every frame of the second fight of a game, 15 against 15 (the first fight warms
//                 the pools and buffers up), per frame
//   fight_frame_30  the same with 30 against 30 (another game), per frame: how the frame grows
//                 with the army
//   lobby_frame   the lobby drawn whole by the software renderer at 540x960, per frame
//   save_data     what SaveData() costs the frame that calls it, per call
//   wait_for_check  what `wait-for gameState Result` adds to each frame it waits: one look at
//                 its compiled check, per look
//
// Outside valgrind the client requests do nothing and the program only checks that it runs.
// `--plant-busy-loop N` adds a loop of N steps to every frame (the check's own test uses it to
// show that a slower frame fails the budget).
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"
#include "fixtures/FullBoardFight.h"
#include "game/automation/StateCheck.h"
#include "game/battle/GameController.h"
#include "game/core/SaveLoad.h"

namespace vx {
namespace {

constexpr int LOBBY_FRAMES = 20;
constexpr int SAVES = 200;
constexpr int CHECKS = 1000;

// Starts a piece: instrumentation on, counters cleared, nothing collected until Collect().
void BeginPiece() {
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
}

// Collection on (or off again) around what is measured.
void Collect() {
    CALLGRIND_TOGGLE_COLLECT;
}

// Ends a piece: its profile is written, named after it, with the count of units it covered.
void EndPiece(const char* name, long long units) {
    const std::string label = std::string(name) + " " + std::to_string(units);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("%s %lld\n", name, units);
    std::fflush(stdout);
}

std::unique_ptr<GameHarness> MakeGame(int perSide, long long plantedSteps) {
    auto game = full_board::MakeGame(perSide);
    if (plantedSteps > 0) {
        // A slowdown in the frame, as a careless change would bring.
        game->engine().platformHooks.push_back([plantedSteps] {
            volatile long long sink = 0;
            for (long long i = 0; i < plantedSteps; ++i) sink = sink + i;
        });
    }
    return game;
}

// The frames of the second fight of `perSide` against `perSide` (the first one warms the pools
// up), as the piece `name`; the game is back in the lobby afterwards. False when it never was.
bool MeasureFight(GameHarness& game, int perSide, const char* name) {
    full_board::RunFight(game);
    if (!full_board::BackToLobby(game)) {
        std::fprintf(stderr, "the lobby never came back after the first fight\n");
        return false;
    }
    full_board::StageEnemyArmy(perSide);
    GameController::Instante->StartFight();
    long long frames = 0;
    BeginPiece();
    Collect();
    while (GameController::Instante->gameState == GameState::Fight && frames < 60 * 600) {
        game.Frames(1);
        ++frames;
    }
    Collect();
    EndPiece(name, frames);
    if (!full_board::BackToLobby(game)) {
        std::fprintf(stderr, "the lobby never came back after the second fight\n");
        return false;
    }
    return true;
}

int Run(long long plantedSteps) {
    auto game = MakeGame(full_board::FULL_BOARD, plantedSteps);
    if (!MeasureFight(*game, full_board::FULL_BOARD, "fight_frame")) return 1;

    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    if (!renderer) {
        std::fprintf(stderr, "no offscreen renderer\n");
        return 1;
    }
    renderer->Render();  // fonts, pictures and the backdrop are made once
    BeginPiece();
    for (int i = 0; i < LOBBY_FRAMES; ++i) {
        renderer->InvalidateLayers();  // drawn whole: no cached layer is reused
        Collect();
        renderer->Render();
        Collect();
    }
    EndPiece("lobby_frame", LOBBY_FRAMES);

    SaveLoad::SaveData();
    game->Frames(1);
    BeginPiece();
    for (int i = 0; i < SAVES; ++i) {
        Collect();
        SaveLoad::SaveData();  // as a save point asks for it
        Collect();
        game->Frames(1);  // a save per kill: about one every few frames, not back to back
    }
    EndPiece("save_data", SAVES);

    const StateCheck check("gameState", "Result");
    int holds = 0;
    BeginPiece();
    Collect();
    for (int i = 0; i < CHECKS; ++i) holds += check.Holds() ? 1 : 0;
    Collect();
    EndPiece("wait_for_check", CHECKS);
    renderer.reset();
    game.reset();

    // Twice the army: the frame should cost about twice as much, not more.
    auto large = MakeGame(2 * full_board::FULL_BOARD, plantedSteps);
    if (!MeasureFight(*large, 2 * full_board::FULL_BOARD, "fight_frame_30")) return 1;
    return holds >= 0 ? 0 : 1;
}

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    vx::Log::SetConsole(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    long long planted = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plant-busy-loop") == 0 && i + 1 < argc) {
            planted = std::atoll(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--plant-busy-loop STEPS]\n", argv[0]);
            return 2;
        }
    }
    return vx::Run(planted);
}
