#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/TimeState.h"

namespace vx {

/// The state one game session keeps for the engine and the game: its clock, and one object of
/// every other state type, made on first use (the input's touches, the random generator, the
/// preference store, the registered managers, ...). A session (engine/scene/Session.h) owns one
/// and makes it current while it runs; the static-looking calls of the engine (`Time::...`,
/// `Input::...`, `Random::...`, `PreferenceStore::Instance()`) and the game's managers resolve in
/// the current one. Code that runs outside every session (a unit test of one class) gets the
/// detached state, which lives as long as the process.
///
/// A lookup is a couple of loads: the current locals, then the type's slot. Main thread only, and
/// not from the initialiser of a static object (a type's slot is numbered while the program
/// starts).
class SessionLocals {
public:
    /// State types the process can hold; the slots are fixed so that a lookup never allocates.
    static constexpr size_t MAX_TYPES = 128;

    SessionLocals();
    /// Destroys the states, the newest first.
    ~SessionLocals();
    SessionLocals(const SessionLocals&) = delete;
    SessionLocals& operator=(const SessionLocals&) = delete;

    /// The locals of the session that runs now, or the detached ones when none does.
    static SessionLocals& Current() { return *current_; }
    /// Makes `locals` current (null: the detached ones) and returns what was current (null for
    /// the detached ones).
    static SessionLocals* MakeCurrent(SessionLocals* locals);
    /// True while these locals have not been destroyed (they are told apart by a serial number,
    /// so a new session at the same address is not mistaken for a gone one).
    static bool Alive(const SessionLocals* locals, uint64_t serial);
    uint64_t serial() const { return serial_; }

    /// The session's clock (engine/core/Time.h reads it).
    TimeState time;

    /// This session's `T`, made (default-constructed) on first use.
    template <class T>
    T& Get() {
        const size_t slot = SlotOf<T>;
        void* p = slots_[slot];
        if (!p) [[unlikely]]
            p = Make<T>(slot);
        return *static_cast<T*>(p);
    }
    /// This session's `T` if one was made, else null.
    template <class T>
    T* Find() const {
        return static_cast<T*>(slots_[SlotOf<T>]);
    }

    /// Destroys every state, the newest first; a destructor that makes a state again gets it
    /// destroyed in turn.
    void Clear();

private:
    static size_t NextSlot();
    template <class T>
    static inline const size_t SlotOf = NextSlot();

    // The detached locals are made before anything runs (so a lookup never finds no locals)
    // and never destroyed (code that runs while the process ends may still use them).
    friend struct DetachedLocals;
    struct DetachedTag {};
    constexpr explicit SessionLocals(DetachedTag) : serial_(0) {}

    // Out of line: Get stays a couple of loads wherever it is inlined.
    template <class T>
    [[gnu::noinline]] void* Make(size_t slot) {
        T* made = new T();
        Adopt(slot, made, [](void* p) { delete static_cast<T*>(p); });
        return made;
    }
    void Adopt(size_t slot, void* state, void (*destroy)(void*));

    static SessionLocals* current_;
    std::array<void*, MAX_TYPES> slots_{};
    std::array<void (*)(void*), MAX_TYPES> destroy_{};
    std::vector<size_t> made_;  // slots in the order their states were made
    uint64_t serial_;
};

/// A pointer with a value of its own in each session, read like a plain `T*` (for a static
/// member such as a service's `Instance`). Not copyable, so that no copy is mistaken for the
/// pointer's value at the time.
template <class T>
class SessionPointer {
public:
    SessionPointer() = default;
    SessionPointer(const SessionPointer&) = delete;
    SessionPointer& operator=(const SessionPointer&) = delete;

    operator T*() const { return Ref(); }
    T* operator->() const { return Ref(); }
    SessionPointer& operator=(T* value) {
        Ref() = value;
        return *this;
    }

private:
    struct Slot {
        T* value = nullptr;
    };
    static T*& Ref() { return SessionLocals::Current().Get<Slot>().value; }
};

}  // namespace vx
