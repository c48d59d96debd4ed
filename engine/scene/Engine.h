#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Scheduler.h"
#include "engine/scene/HookList.h"
#include "engine/scene/Session.h"

namespace vx {

class Behaviour;
class SceneManager;

/// The frame loop: owns the scene manager and the routine scheduler, keeps the behaviours in
/// execution order and runs one frame at a time. There is one engine per session
/// (engine/scene/Session.h), which makes it; the current session's engine is Engine::Current(),
/// and game code reaches it through the static accessors of the engine types.
///
/// Frame order: a pending scene switch → Start of newly enabled behaviours → fixed steps (FixedUpdate, then
/// routines waiting for a fixed step) as often as the scaled time needs → Update → delayed calls and routines
/// waiting for game time, real time or the next frame → LateUpdate → render → routines waiting for the end of
/// the frame.
class Engine {
public:
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current session's engine, or null outside every session.
    static Engine* Current();

    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return scheduler_; }

    /// Runs one frame that took `realSeconds` of real time.
    void RunFrame(double realSeconds);
    /// True while RunFrame runs (a scene switch asked for then waits for the next frame).
    bool inFrame() const { return inFrame_; }
    /// Real seconds the game may wait before its next frame without a timed routine or delayed
    /// call being late (Scheduler::SecondsToNextWake); 0 when a frame is needed now (a behaviour
    /// to start, a scene to load). What behaviours and per-frame routines change by themselves
    /// is not seen here: the window waits only once its frames have stopped changing the
    /// picture, and never longer than GameWindow::IDLE_WAKE_SECONDS.
    double IdleSeconds() const;

    /// Called at the start of every frame (network polling and other platform work).
    std::vector<std::function<void()>> platformHooks;
    /// Called between LateUpdate and the end of the frame.
    std::function<void()> render;

private:
    friend class Session;
    friend class Behaviour;
    Engine();

    friend class BehaviourScratch;

    // Behaviour bookkeeping.
    /// Forgets a behaviour that is being destroyed.
    void Unregister(Behaviour* b);
    void QueueStart(Behaviour* b);
    /// A behaviour started and enabled on an active object: it joins the lists of its hooks.
    void AddRunning(Behaviour* b);
    void RemoveRunning(Behaviour* b);
    /// Takes a running behaviour off the Update list or puts it back (Behaviour::SetUpdateIdle).
    void SetUpdateIdle(Behaviour* b, bool idle);
    /// The same for the FixedUpdate list (Behaviour::SetFixedUpdateIdle).
    void SetFixedUpdateIdle(Behaviour* b, bool idle);
    /// Both of the above: the behaviour's idle `flag` for the `hook` whose list is `list`, which
    /// `call` runs.
    void SetIdle(Behaviour* b, bool idle, bool& flag, unsigned hook, HookList& list, HookList::Call call);
    uint64_t NextSequence() { return ++sequence_; }

    void RunStarts();

    std::unique_ptr<SceneManager> scenes_;
    Scheduler scheduler_;
    HookList updates_;
    HookList lateUpdates_;
    HookList fixedUpdates_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startBatch_;
    // The batch's sort keys (execution order, order of Awake), each read once per batch: a pool
    // that grows during play queues hundreds of behaviours at once, and a comparison that asked
    // each behaviour for its order would make as many virtual calls as the sort compares.
    struct StartKey {
        int order;
        uint64_t sequence;
        Behaviour* behaviour;
    };
    std::vector<StartKey> startKeys_;
    bool inFrame_ = false;
    uint64_t sequence_ = 0;
    // Lists lent out by BehaviourScratch, one per nesting level, kept for reuse.
    std::vector<std::unique_ptr<std::vector<Behaviour*>>> scratch_;
    size_t scratchInUse_ = 0;
};

/// A list of behaviours borrowed from the current engine for the length of a scope, so that
/// activating objects during play allocates nothing once the lists have grown. A nested scope
/// (an OnEnable that activates another object) borrows the next list.
inline Engine* Engine::Current() {
    Session* session = Session::Current();
    return session ? session->engine_ : nullptr;
}

class BehaviourScratch {
public:
    BehaviourScratch();
    ~BehaviourScratch();
    BehaviourScratch(const BehaviourScratch&) = delete;
    BehaviourScratch& operator=(const BehaviourScratch&) = delete;

    std::vector<Behaviour*>& list() { return *list_; }

private:
    Engine* engine_;
    std::vector<Behaviour*>* list_;
    std::unique_ptr<std::vector<Behaviour*>> own_;  // only when no engine is current
};

}  // namespace vx
