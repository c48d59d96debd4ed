#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/routine/RoutineFrames.h"

namespace vx {

class Behaviour;
struct RoutineState;

/// A resumable routine: a C++20 coroutine started with Behaviour::StartCoroutine. It runs
/// synchronously to its first wait, then resumes on the main thread when its wait is over.
/// It belongs to the behaviour that started it and is destroyed, never to resume, by
/// StopAllCoroutines on that behaviour or when the behaviour's object becomes inactive.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames come from RoutineFrames, so that starting a routine in play allocates nothing.
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Release(frame, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine frame over (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    /// `co_await SubRoutine()` starts it on the same owner and waits until it has finished.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

/// Identifies a started routine; stays valid (and harmless) after the routine ends.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Routine, Until };

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double amount);
void SuspendUntil(Routine::Handle h, std::function<bool()> predicate);
bool SuspendOnRoutine(Routine::Handle h, uint64_t id);  // false when that routine is already over
uint64_t StartChild(Routine::Handle parent, Routine child);
}  // namespace detail

/// Waits this many seconds of game time (scaled; stands still while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::GameSeconds, seconds); }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame (after rendering), or of the next one when already there.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

/// Resumes after the next fixed step; deltaTime is then the fixed step length.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::FixedStep, 0); }
    void await_resume() const noexcept {}
};

/// Checked once per frame after Update; resumes when the predicate holds.
/// Build it as a named variable (`WaitUntil w{...}; co_await w;`): g++ 12 mishandles a lambda
/// written inside the co_await expression itself and frees its captures too early.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) { detail::SuspendUntil(h, std::move(predicate)); }
    void await_resume() const noexcept {}
};

/// Waits until a routine started elsewhere has ended.
struct WaitForRoutine {
    Coroutine routine;
    bool await_ready() const noexcept { return routine.id == 0; }
    bool await_suspend(Routine::Handle h) const { return detail::SuspendOnRoutine(h, routine.id); }
    void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    bool await_suspend(Routine::Handle h) {
        uint64_t id = detail::StartChild(h, std::move(child));
        return detail::SuspendOnRoutine(h, id);
    }
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

}  // namespace vx
