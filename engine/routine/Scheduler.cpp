/*
 * Drives coroutines through the frame's phases and makes delayed method calls by name. Start wraps
 * a coroutine in a RoutineState and steps it to its first wait; the detail functions record that
 * wait, and Resume tests it and steps the routines that are due. A routine that ends goes through
 * Finish, which wakes its waiters, and a stopped one through Kill; both lead to Destroy, which
 * frees the frame but leaves the state in routines_. Compact clears such states out once no
 * routine is on the call stack, since loops further up still hold indices.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace vx {

void Routine::promise_type::unhandled_exception() noexcept {
    // A routine that throws ends there; the frame loop goes on.
    try {
        // Rethrows the exception in flight, only to sort it by type; it must not leave this
        // noexcept function, which would terminate the program.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        // Emptying the source leaves one owner for the frame, so it is destroyed once.
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double amount) {
    Scheduler::Current()->Suspend(h.promise().state, kind, amount);
}
void SuspendUntil(Routine::Handle h, std::function<bool()> predicate) {
    RoutineState* s = h.promise().state;
    // Stored before Suspend, which clears the predicate for every kind of wait except Until.
    s->predicate = std::move(predicate);
    Scheduler::Current()->Suspend(s, WaitKind::Until, 0);
}
bool SuspendOnRoutine(Routine::Handle h, uint64_t id) {
    return Scheduler::Current()->WaitOn(h.promise().state, id);
}
uint64_t StartChild(Routine::Handle parent, Routine child) {
    return Scheduler::Current()->StartChild(parent.promise().state, std::move(child));
}
}  // namespace detail

Scheduler::Scheduler() {
    routines_.reserve(64);
    spare_.reserve(64);
    invokes_.reserve(32);
}

Scheduler::~Scheduler() {
    for (auto& r : routines_) {
        // The state has no destructor of its own that would free the frame, so it is destroyed by
        // hand before the list is cleared.
        if (r->handle) r->handle.destroy();
    }
    routines_.clear();
}

Scheduler* Scheduler::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->scheduler() : nullptr;
}

Coroutine Scheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    std::unique_ptr<RoutineState> state = NewState();
    state->handle = routine.Release();
    state->owner = owner;
    state->id = nextId_++;
    // Must be set before the first Step: the awaiters find their state through the promise as soon
    // as the body runs.
    state->handle.promise().state = state.get();
    RoutineState* raw = state.get();
    routines_.push_back(std::move(state));
    Step(raw);  // runs synchronously to its first wait
    return Coroutine{raw->id};
}

uint64_t Scheduler::StartChild(RoutineState* parent, Routine child) {
    // The child inherits the owner, so StopAll reaches it as well. It may already have ended when
    // Start returns; WaitOn then returns false, as there is nothing left to wait for.
    uint64_t id = Start(parent ? parent->owner : nullptr, std::move(child)).id;
    // The child is part of its parent: stopping the parent stops it too.
    if (parent) parent->child = id;
    return id;
}

void Scheduler::Suspend(RoutineState* s, WaitKind kind, double amount) {
    s->wait = kind;
    // These stamps keep Resume from waking a routine in the frame or fixed step in which its wait
    // began, even if the same pass reaches it again after Finish has stepped it.
    s->frame = Time::frameCount();
    s->fixedStep = Time::fixedStepCount();
    s->inEndOfFramePhase = inEndOfFrame;
    if (kind == WaitKind::GameSeconds) s->until = Time::time() + amount;
    if (kind == WaitKind::RealSeconds) s->until = Time::realtimeSinceStartup() + amount;
    if (kind != WaitKind::Until) s->predicate = nullptr;
}

bool Scheduler::WaitOn(RoutineState* s, uint64_t id) {
    RoutineState* target = Find(id);
    if (!target || target->done || target->killed) return false;
    s->wait = WaitKind::Routine;
    s->waitingFor = id;
    return true;
}

RoutineState* Scheduler::Find(uint64_t id) const {
    for (auto& r : routines_) {
        // Ids count up from 1 and are not reissued when a state is reused, so an old handle finds
        // nothing rather than a newer routine.
        if (r->id == id) return r.get();
    }
    return nullptr;
}

void Scheduler::Step(RoutineState* s) {
    if (s->killed || s->done || s->running) return;
    // Cleared first because the body sets its next wait during resume.
    s->wait = WaitKind::None;
    s->running = true;
    ++depth_;
    s->handle.resume();
    --depth_;
    s->running = false;
    // Kill only marks a routine that is on the call stack, as a frame may be destroyed only while
    // suspended. The destruction it put off happens here.
    if (s->killed) {
        Destroy(s);
        return;
    }
    if (s->handle.done()) Finish(s);
}

void Scheduler::Finish(RoutineState* s) {
    uint64_t id = s->id;
    // Done before the waiters run, so that they see this routine as ended.
    Destroy(s);
    // Whoever awaited this routine goes on right away, in the same phase.
    for (size_t i = 0; i < routines_.size(); ++i) {
        // Looked up by index each time: a stepped waiter may start routines and make the vector
        // reallocate, though the states themselves stay put.
        RoutineState* r = routines_[i].get();
        if (!r->done && !r->killed && r->wait == WaitKind::Routine && r->waitingFor == id) Step(r);
    }
}

void Scheduler::Destroy(RoutineState* s) {
    // Counts a state once, however often it comes here, so that Compact knows whether it has work.
    if (!s->done) ++finished_;
    if (s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
    s->done = true;
    s->predicate = nullptr;
}

void Scheduler::Kill(RoutineState* r) {
    // Walks down the chain of nested routines each one awaits; a routine started elsewhere and
    // merely awaited (WaitForRoutine) is not part of the chain and goes on.
    while (r && !r->done && !r->killed) {
        r->killed = true;
        // Example: routine 5 started 6 and awaits it, so stopping 5 goes on to 6. If 5 awaits 9,
        // started elsewhere, this gives 0, which is no routine's id, and the walk ends.
        uint64_t child = r->wait == WaitKind::Routine && r->waitingFor == r->child ? r->child : 0;
        if (!r->running) Destroy(r);
        r = child ? Find(child) : nullptr;
    }
}

void Scheduler::StopAll(Behaviour* owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* r = routines_[i].get();
        if (r->owner != owner || r->done) continue;
        Kill(r);
    }
}

void Scheduler::Stop(Coroutine routine) {
    Kill(Find(routine.id));
}

bool Scheduler::IsRunning(Coroutine routine) const {
    RoutineState* r = Find(routine.id);
    return r && !r->done && !r->killed;
}

size_t Scheduler::Count() const {
    size_t n = 0;
    for (auto& r : routines_) n += (!r->done && !r->killed) ? 1 : 0;
    return n;
}

void Scheduler::Resume(Phase phase) {
    inEndOfFrame = phase == Phase::EndOfFrame;
    // Routines started while this pass runs are looked at in the next pass only.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineState* r = routines_[i].get();
        if (r->done || r->killed || r->running) continue;
        bool ready = false;
        switch (r->wait) {
            case WaitKind::FixedStep:
                // A wait begun in fixed step 7 ends in step 8 at the earliest.
                ready = phase == Phase::FixedStep && Time::fixedStepCount() > r->fixedStep;
                break;
            case WaitKind::GameSeconds:
                // The frame test comes on top of the time, so even a wait of zero seconds lasts
                // until a later frame.
                ready =
                    phase == Phase::AfterUpdate && Time::frameCount() > r->frame && Time::time() >= r->until;
                break;
            case WaitKind::RealSeconds:
                ready = phase == Phase::AfterUpdate && Time::frameCount() > r->frame &&
                        Time::realtimeSinceStartup() >= r->until;
                break;
            case WaitKind::NextFrame:
                ready = phase == Phase::AfterUpdate && Time::frameCount() > r->frame;
                break;
            case WaitKind::EndOfFrame:
                // A wait begun during frame 10's updates ends at the close of frame 10; one begun
                // in the end-of-frame phase itself holds until frame 11, or it would be over at
                // once.
                ready =
                    phase == Phase::EndOfFrame && (Time::frameCount() > r->frame || !r->inEndOfFramePhase);
                break;
            case WaitKind::Until:
                ready = phase == Phase::AfterUpdate && Time::frameCount() > r->frame && r->predicate &&
                        r->predicate();
                break;
            case WaitKind::Routine: {
                // Normal completion resumes the waiter at once; this catches a stopped one.
                RoutineState* target = Find(r->waitingFor);
                // Tested in whichever phase comes next, since Kill does not wake waiters itself.
                ready = !target || target->done || target->killed;
                break;
            }
            case WaitKind::None:
                break;
        }
        if (ready) Step(r);
    }
    inEndOfFrame = false;
    // Within a nested call an outer loop is still walking routines_, and moving entries would
    // shift its indices.
    if (depth_ == 0) Compact();
}

std::unique_ptr<RoutineState> Scheduler::NewState() {
    if (spare_.empty()) return std::make_unique<RoutineState>();
    // A reused state still carries its old flags; unless reset, done or killed would make Step
    // return at once.
    std::unique_ptr<RoutineState> state = std::move(spare_.back());
    spare_.pop_back();
    *state = RoutineState{};
    return state;
}

void Scheduler::Compact() {
    if (finished_ == 0) return;
    finished_ = 0;
    // Finished states are kept for the next routines instead of being freed; the others keep
    // their order.
    size_t kept = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        // With A, B (done) and C, B goes to spare_, C moves to slot 1 and the list shrinks to two.
        // A routine killed while still running is not done yet and stays.
        if (routines_[i]->done) {
            spare_.push_back(std::move(routines_[i]));
        } else {
            if (kept != i) routines_[kept] = std::move(routines_[i]);
            ++kept;
        }
    }
    routines_.resize(kept);
}

void Scheduler::Invoke(Behaviour* owner, std::string name, float seconds) {
    invokes_.push_back(PendingInvoke{owner, owner->LifeToken(), std::move(name), Time::time() + seconds});
}

void Scheduler::CancelInvoke(Behaviour* owner) {
    std::erase_if(invokes_, [owner](const PendingInvoke& p) { return p.owner == owner; });
}

void Scheduler::RunDueInvokes() {
    if (invokes_.empty()) return;
    // Collect the due calls first: a call may schedule or cancel others.
    std::vector<PendingInvoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (Time::time() >= it->at) {
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        // Calls already collected are out of CancelInvoke's reach, so the token is what shows that
        // an earlier call destroyed this owner, before the pointer is used.
        if (p.alive.expired()) continue;
        if (!p.owner->CallMethod(p.name)) Log::Warning("Invoke: no method named " + p.name);
    }
}

}  // namespace vx

namespace vx {

double Scheduler::SecondsToNextWake(float timeScale) const {
    const double never = std::numeric_limits<double>::infinity();
    double soonest = never;
    // Game seconds become real ones at the time scale; with time stopped they never pass.
    auto game = [&](double until) {
        if (timeScale <= 0) return never;
        // With 3 game seconds left at scale 0.5 this gives 6 real seconds; a time already past
        // gives 0, not a negative wait.
        return std::max(0.0, (until - Time::time()) / timeScale);
    };
    for (const auto& r : routines_) {
        if (r->done || r->killed) continue;
        switch (r->wait) {
            case WaitKind::GameSeconds:
                soonest = std::min(soonest, game(r->until));
                break;
            case WaitKind::RealSeconds:
                soonest = std::min(soonest, std::max(0.0, r->until - Time::realtimeSinceStartup()));
                break;
            case WaitKind::FixedStep:
            case WaitKind::NextFrame:
            case WaitKind::EndOfFrame:
            case WaitKind::Until:
                // These look at the game again each frame (or step) however long it lasts; the
                // steps of a long frame all run, one after the other.
            case WaitKind::Routine:
            case WaitKind::None:
                break;
        }
    }
    for (const PendingInvoke& p : invokes_) {
        if (!p.alive.expired()) soonest = std::min(soonest, game(p.at));
    }
    return soonest;
}

}  // namespace vx
