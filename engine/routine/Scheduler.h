#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace vx {

class Behaviour;

struct RoutineState {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double until = 0;         // game or real time for timed waits
    long long frame = 0;      // frame in which the wait began
    long long fixedStep = 0;  // fixed step count when the wait began
    bool inEndOfFramePhase = false;
    uint64_t waitingFor = 0;  // routine id for WaitKind::Routine
    uint64_t child = 0;       // the nested routine this one started with `co_await` and awaits
    std::function<bool()> predicate;
    bool running = false;
    bool killed = false;
    bool done = false;
};

/// Owns every running routine and the delayed calls by name, and resumes them in the frame
/// phases the engine drives. Main thread only.
class Scheduler {
public:
    enum class Phase { FixedStep, AfterUpdate, EndOfFrame };

    Scheduler();
    ~Scheduler();

    /// Runs `routine` for `owner` up to its first wait; the handle stops or asks about it.
    Coroutine Start(Behaviour* owner, Routine routine);
    /// Stops every routine `owner` started.
    void StopAll(Behaviour* owner);
    /// Stops one routine; a handle of one that has ended is ignored.
    void Stop(Coroutine routine);
    /// The routine has neither ended nor been stopped.
    bool IsRunning(Coroutine routine) const;
    /// Routines running now.
    size_t Count() const;

    /// Resumes the routines whose wait is over in this phase.
    void Resume(Phase phase);

    /// Delayed call of a behaviour's registered method by name, after `seconds` of game time.
    void Invoke(Behaviour* owner, std::string name, float seconds);
    /// Drops every delayed call still pending for `owner`.
    void CancelInvoke(Behaviour* owner);
    /// Makes the delayed calls whose time has come (once a frame).
    void RunDueInvokes();
    /// Real seconds from now until the first routine or delayed call waiting for a time (game
    /// time running at `timeScale`, or real time) is due; infinity when none is. Routines that
    /// wait for the next frame, its end, a fixed step or a condition look again in whatever
    /// frame comes next and are not counted.
    double SecondsToNextWake(float timeScale) const;

    static Scheduler* Current();

    // Used by the awaiters.
    void Suspend(RoutineState* state, WaitKind kind, double amount);
    bool WaitOn(RoutineState* state, uint64_t id);
    uint64_t StartChild(RoutineState* parent, Routine child);
    bool inEndOfFrame = false;

private:
    /// A cleared state for a new routine: a finished one kept from Compact, or a new one.
    std::unique_ptr<RoutineState> NewState();
    void Step(RoutineState* state);
    void Finish(RoutineState* state);
    void Destroy(RoutineState* state);
    void Kill(RoutineState* state);
    void Compact();
    RoutineState* Find(uint64_t id) const;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<std::unique_ptr<RoutineState>> spare_;  // finished states, for reuse
    uint64_t nextId_ = 1;
    int depth_ = 0;
    size_t finished_ = 0;  // states in routines_ that are done (Compact has work only then)

    struct PendingInvoke {
        Behaviour* owner;
        std::weak_ptr<void> alive;
        std::string name;
        double at;
    };
    std::vector<PendingInvoke> invokes_;
};

}  // namespace vx
