// A fight must not touch the heap once the game has warmed up: every frame of the second fight,
// the frames with kills, landing pickups and the decision included, allocates nothing. The
// global operator new of this test program counts allocations made on the main thread while
// counting is switched on, and keeps the call stacks of the first few so that a failure shows
// where they came from.
#include <cxxabi.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/BackgroundFileWriter.h"
#include "fixtures/FullBoardFight.h"
#include "fixtures/TestDataDir.h"
#include "game/battle/GameController.h"
#include "game/board/Entity.h"
#include "game/progression/PlayerLevelController.h"
#include "game/skills/SkillButton.h"
#include "game/skills/SkillsController.h"

namespace {

constexpr int TRACES = 256;
constexpr int TRACE_DEPTH = 28;

thread_local bool t_counting = false;
thread_local bool t_inside = false;  // backtrace() itself may allocate
std::atomic<long long> g_counted{0};
void* g_traces[TRACES][TRACE_DEPTH];
int g_traceDepth[TRACES];

void Count() {
    if (!t_counting || t_inside) return;
    t_inside = true;
    const long long n = g_counted.fetch_add(1, std::memory_order_relaxed);
    if (n < TRACES) g_traceDepth[n] = backtrace(g_traces[n], TRACE_DEPTH);
    t_inside = false;
}

void* Allocate(std::size_t size) {
    Count();
    return std::malloc(size ? size : 1);
}

std::string Demangled(const char* symbol) {
    // "binary(_ZN2vx6Entity6UpdateEv+0x1c) [0x...]": demangle the part between '(' and '+'.
    std::string s(symbol);
    const size_t open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
    int status = 0;
    char* name = abi::__cxa_demangle(s.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr, &status);
    if (status != 0 || !name) return s;
    std::string out = name;
    std::free(name);
    return out;
}

// The recorded stacks, one per distinct allocation site (its innermost frames), each with its
// count and cut at the frame loop.
std::string Traces() {
    std::ostringstream out;
    const int kept = static_cast<int>(std::min<long long>(g_counted.load(), TRACES));
    std::vector<int> shown;
    for (int i = 0; i < kept; ++i) {
        auto site = [](int t) {
            return std::vector<void*>(g_traces[t] + 2, g_traces[t] + std::min(g_traceDepth[t], 7));
        };
        bool seen = false;
        for (int j : shown) seen = seen || site(j) == site(i);
        if (seen) continue;
        shown.push_back(i);
        int same = 0;
        for (int j = i; j < kept; ++j) same += site(j) == site(i);
        out << "allocation site " << shown.size() << " (" << same << " of the first " << kept << "):\n";
        char** symbols = backtrace_symbols(g_traces[i], g_traceDepth[i]);
        for (int k = 2; symbols && k < g_traceDepth[i]; ++k) {
            const std::string frame = Demangled(symbols[k]);
            out << "    " << frame << "\n";
            if (frame.find("Engine::RunFrame") != std::string::npos) break;
        }
        std::free(symbols);
    }
    return out.str();
}

}  // namespace

// Every plain form is replaced, so that new and delete always pair with malloc and free.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace vx {
namespace {

TEST(FightFrameAllocationTest, NoFrameOfAWarmFightAllocates) {
    auto game = full_board::MakeGame();
    // The first fight is the warm-up: pools grow to what a full fight needs, buffers find their size.
    full_board::RunFight(*game);
    ASSERT_NE(GameController::Instante->gameState, GameState::Fight) << "the warm-up fight never ended";
    ASSERT_TRUE(full_board::BackToLobby(*game));
    full_board::StageEnemyArmy();

    GameController* gc = GameController::Instante;
    PlayerLevelController* player = gc->playerLevelController;
    gc->StartFight();
    {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder before counting starts
    }
    int frames = 0, killFrames = 0, landingFrames = 0, allocatingFrames = 0;
    long long firstAllocatingFrame = -1;
    while (gc->gameState == GameState::Fight && frames < 60 * 600) {
        const int deadBefore = gc->CountOfLiveEnemies();
        const int orbsBefore = player->flyingOrbs;
        const long long before = g_counted.load();
        t_counting = true;
        game->Frames(1);
        t_counting = false;
        if (g_counted.load() != before) {
            ++allocatingFrames;
            if (firstAllocatingFrame < 0) firstAllocatingFrame = frames;
        }
        killFrames += gc->CountOfLiveEnemies() < deadBefore;
        landingFrames += player->flyingOrbs < orbsBefore;
        ++frames;
    }
    ASSERT_NE(gc->gameState, GameState::Fight) << "the measured fight never ended";
    // The fight must have had the frames that matter, or the figure says nothing.
    EXPECT_GT(killFrames, 0);
    EXPECT_GT(landingFrames, 0);
    EXPECT_EQ(g_counted.load(), 0) << allocatingFrames << " of " << frames
                                   << " frames allocated, the first at frame " << firstAllocatingFrame << "\n"
                                   << Traces();
}

// The skills' effects in a fight come from reusable slots and the pool: pressing the skill bar
// whenever a skill is ready, the strikes, slows, heals, shields and their kills included,
// allocates nothing once a first fight has warmed them up.
void UseSkillsInAWarmFight(const SkillType (&skills)[3]) {
    auto game = full_board::MakeGame();
    GameController* gc = GameController::Instante;
    // Taken as from the picker (which then offers the rest for videos; declined).
    for (SkillType t : skills) {
        gc->skillsController->AddActiveSkill(t, false, nullptr, false);
        gc->skillsController->NoThanks();
    }
    int uses = 0;
    auto pressReady = [&] {
        for (SkillButton* b : gc->skillsController->allSkillButtons) {
            if (b->skill && b->canUse && gc->gameState == GameState::Fight) {
                b->Use();
                ++uses;
            }
        }
    };
    // Two warm-up fights: the skills' kills come in bursts, and the pools (pickups, effects) must
    // have grown to the most a fight can have in the air at once.
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        gc->StartFight();
        while (gc->gameState == GameState::Fight) {
            pressReady();
            game->Frames(1);
        }
        ASSERT_TRUE(full_board::BackToLobby(*game));
        full_board::StageEnemyArmy();
    }
    gc->StartFight();
    const int warmUses = uses;
    const long long before = g_counted.load();
    int frames = 0;
    while (gc->gameState == GameState::Fight && frames < 60 * 600) {
        t_counting = true;
        pressReady();
        game->Frames(1);
        t_counting = false;
        ++frames;
    }
    ASSERT_NE(gc->gameState, GameState::Fight) << "the measured fight never ended";
    EXPECT_GE(uses - warmUses, 3) << "every skill was used in the measured fight";
    EXPECT_EQ(g_counted.load() - before, 0) << Traces();
}

TEST(SkillFrameAllocationTest, StrikesSlowsAndTheMeteorAllocateNothing) {
    UseSkillsInAWarmFight(
        {SkillType::Active_ChainLighting, SkillType::Active_FrostBreath, SkillType::Active_meteor});
}

TEST(SkillFrameAllocationTest, HealsShieldsAndRocketsAllocateNothing) {
    UseSkillsInAWarmFight({SkillType::Active_Heal, SkillType::Active_Invulnerability, SkillType::Active_RPG});
}

// The save writer hands its buffers back and forth with its thread. Which buffer the frame side
// gets next depends on how the two threads took turns, so a warm-up cannot be relied on to have
// grown both: once one version has been written, the next of the same size must copy into room
// that is already there, whichever buffer it lands in.
TEST(SaveWriterAllocationTest, AVersionOfTheSameSizeAfterAWriteAllocatesNothing) {
    const auto dir = MakeTestDataDir("save-writer-alloc");
    const auto file = dir / "file.dat";
    const std::string version(4096, 'a');
    BackgroundFileWriter writer;
    writer.Submit(file, version);
    writer.Flush();
    const long long before = g_counted.load();
    t_counting = true;
    writer.Submit(file, version);
    t_counting = false;
    writer.Flush();
    EXPECT_EQ(g_counted.load(), before) << Traces();
    EXPECT_EQ(writer.outcome().written, 2u);
    RemoveTestDataDir(dir);
}

}  // namespace
}  // namespace vx
