/*
 * Runs the game one frame at a time and decides which behaviours each frame calls. A newly enabled
 * behaviour waits in pendingStart_ until RunStarts sorts the batch and starts it; AddRunning then
 * files it in one list per hook, and RunFrame walks those lists between the scheduler's phases.
 * The lists find an entry by execution order and sequence, so joining and leaving must use the
 * same pair. BehaviourScratch lends out reusable lists, kept by the engine as a stack.
 */
#include "engine/scene/Engine.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {

Engine::Engine() {
    // Set before the scene manager is made, so Engine::Current() already finds this engine during
    // that construction. A session must be current here.
    Session::Current()->engine_ = this;
    pendingStart_.reserve(256);
    startBatch_.reserve(256);
    startKeys_.reserve(256);
    scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    scenes_->UnloadAll();
    // scenes_ is declared first and would be destroyed last, after the hook lists and the
    // scheduler; resetting it here lets it go while they still exist.
    scenes_.reset();
    if (Session* session = Session::Current(); session && session->engine_ == this)
        session->engine_ = nullptr;
}

BehaviourScratch::BehaviourScratch() : engine_(Engine::Current()) {
    if (!engine_) {
        own_ = std::make_unique<std::vector<Behaviour*>>();
        list_ = own_.get();
        return;
    }
    // Every list is lent out, so the pool grows by one. The lists sit behind unique_ptrs, so the
    // pointers held by outer scopes stay valid when scratch_ reallocates.
    if (engine_->scratchInUse_ == engine_->scratch_.size()) {
        engine_->scratch_.push_back(std::make_unique<std::vector<Behaviour*>>());
        engine_->scratch_.back()->reserve(64);
    }
    list_ = engine_->scratch_[engine_->scratchInUse_++].get();
    list_->clear();
}

BehaviourScratch::~BehaviourScratch() {
    list_->clear();
    // Giving back only lowers the count, so scopes must end in the reverse order of their start.
    if (!own_ && Engine::Current() == engine_) --engine_->scratchInUse_;
}

void Engine::Unregister(Behaviour* b) {
    std::erase(pendingStart_, b);
    // RunStarts may be going through this batch by index: clearing the entry keeps the others in
    // place, where erasing would make the loop skip one.
    std::replace(startBatch_.begin(), startBatch_.end(), b, static_cast<Behaviour*>(nullptr));
    RemoveRunning(b);
}

void Engine::QueueStart(Behaviour* b) {
    pendingStart_.push_back(b);
}

void Engine::AddRunning(Behaviour* b) {
    if (b->running_) return;
    b->running_ = true;
    // The order is stored because removal searches by it; a different answer from ExecutionOrder()
    // later would miss the entry.
    const int order = b->runningOrder_ = b->ExecutionOrder();
    if ((b->hooks_ & Behaviour::HOOK_UPDATE) && !b->updateIdle_)
        updates_.Add(b, order, b->sequence_, b->calls_->update);
    if (b->hooks_ & Behaviour::HOOK_LATE_UPDATE)
        lateUpdates_.Add(b, order, b->sequence_, b->calls_->lateUpdate);
    if ((b->hooks_ & Behaviour::HOOK_FIXED_UPDATE) && !b->fixedUpdateIdle_)
        fixedUpdates_.Add(b, order, b->sequence_, b->calls_->fixedUpdate);
}

void Engine::RemoveRunning(Behaviour* b) {
    if (!b->running_) return;
    b->running_ = false;
    const int order = b->runningOrder_;
    if ((b->hooks_ & Behaviour::HOOK_UPDATE) && !b->updateIdle_) updates_.Remove(b, order, b->sequence_);
    if (b->hooks_ & Behaviour::HOOK_LATE_UPDATE) lateUpdates_.Remove(b, order, b->sequence_);
    if ((b->hooks_ & Behaviour::HOOK_FIXED_UPDATE) && !b->fixedUpdateIdle_)
        fixedUpdates_.Remove(b, order, b->sequence_);
}

void Engine::SetIdle(Behaviour* b, bool idle, bool& flag, unsigned hook, HookList& list,
                     HookList::Call call) {
    // The flag is stored even for a behaviour that is not running, and AddRunning reads it when
    // the behaviour joins.
    if (flag == idle) return;
    flag = idle;
    if (!b->running_ || !(b->hooks_ & hook)) return;
    if (idle) {
        list.Remove(b, b->runningOrder_, b->sequence_);
    } else {
        list.Add(b, b->runningOrder_, b->sequence_, call);
    }
}

void Engine::SetUpdateIdle(Behaviour* b, bool idle) {
    SetIdle(b, idle, b->updateIdle_, Behaviour::HOOK_UPDATE, updates_, b->calls_->update);
}

void Engine::SetFixedUpdateIdle(Behaviour* b, bool idle) {
    SetIdle(b, idle, b->fixedUpdateIdle_, Behaviour::HOOK_FIXED_UPDATE, fixedUpdates_,
            b->calls_->fixedUpdate);
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    // The batch is empty here, so pendingStart_ becomes empty and collects what a Start queues for
    // the next RunStarts.
    startBatch_.swap(pendingStart_);
    // Execution order, then order of Awake. The latter makes the key unique, so a plain sort
    // (which needs no buffer) is stable enough.
    startKeys_.clear();
    // For example, the order and sequence pairs (0, 7), (-5, 9), (0, 3) sort to (-5, 9), (0, 3),
    // (0, 7).
    for (Behaviour* b : startBatch_) startKeys_.push_back({b->ExecutionOrder(), b->sequence_, b});
    std::sort(startKeys_.begin(), startKeys_.end(), [](const StartKey& a, const StartKey& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    // The sorted order goes back into startBatch_ because that is the list Unregister clears
    // entries in; startKeys_ would keep a pointer to a destroyed behaviour.
    for (size_t i = 0; i < startKeys_.size(); ++i) startBatch_[i] = startKeys_[i].behaviour;
    for (size_t i = 0; i < startBatch_.size(); ++i) {
        Behaviour* b = startBatch_[i];
        if (b && !b->started() && b->isActiveAndEnabled()) b->RunStart();
    }
    startBatch_.clear();
}

double Engine::IdleSeconds() const {
    if (!pendingStart_.empty() || scenes_->LoadPending()) return 0;
    return scheduler_.SecondsToNextWake(Application::covered() ? 0.0f : Time::timeScale());
}

void Engine::RunFrame(double realSeconds) {
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame{inFrame_};
    for (auto& hook : platformHooks) hook();
    // A background load that is ready and allowed replaces the scene before anything else of
    // this frame runs, so the new scene's Start and first Update happen in this frame.
    scenes_->ProcessLoads();

    Time::frameCount()++;
    Time::unscaledDeltaTime() = static_cast<float>(realSeconds);
    Time::unscaledTime() += realSeconds;
    Time::realtimeSinceStartup() += realSeconds;
    // Behind a full-screen ad the game stands still: no game time, no fixed steps.
    const float scale = Application::covered() ? 0.0f : Time::timeScale();
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5 s
    // advances game time by 0.2 s.
    const float scaled = std::min(static_cast<float>(realSeconds), Time::maximumDeltaTime()) * scale;
    Time::time() += scaled;

    RunStarts();
    // With a step of 0.02, fixed time at 1.00 and game time at 1.05, two steps run and the last
    // 0.01 carries over. The small tolerance keeps rounding from delaying a step that is due
    // exactly now.
    while (Time::fixedTime() + Time::fixedDeltaTime() <= Time::time() + 1e-9) {
        Time::fixedTime() += Time::fixedDeltaTime();
        Time::fixedStepCount()++;
        Time::deltaTime() = Time::fixedDeltaTime();
        fixedUpdates_.Walk();
        scheduler_.Resume(Scheduler::Phase::FixedStep);
    }
    Time::deltaTime() = scaled;

    // Starts what the first batch or the fixed steps queued, so that it still gets its Update in
    // this frame.
    RunStarts();
    updates_.Walk();
    scheduler_.RunDueInvokes();
    scheduler_.Resume(Scheduler::Phase::AfterUpdate);
    lateUpdates_.Walk();
    if (render) render();
    scheduler_.Resume(Scheduler::Phase::EndOfFrame);
}

}  // namespace vx
