/*
 * Tracks which session's state is current and how long each state object lives. Get in the header
 * passes a newly made object to Adopt, which stores it in its type's slot and records the order of
 * making; Clear walks that record backwards. Nothing here locks, so calls must stay on one thread.
 */
#include "engine/core/SessionLocals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vx {

// The union stops the compiler from destroying `locals`: the empty destructor leaves the member as
// it is.
struct DetachedLocals {
    union {
        SessionLocals locals;
    };
    constexpr DetachedLocals() : locals(SessionLocals::DetachedTag{}) {}
    ~DetachedLocals() {}
};

namespace {
constinit DetachedLocals g_detached;
}  // namespace

constinit SessionLocals* SessionLocals::current_ = &g_detached.locals;

SessionLocals* SessionLocals::MakeCurrent(SessionLocals* locals) {
    SessionLocals* previous = current_;
    // Null means the detached locals in both directions, so passing the result back to MakeCurrent
    // restores the earlier state.
    current_ = locals ? locals : &g_detached.locals;
    return previous == &g_detached.locals ? nullptr : previous;
}

namespace {
uint64_t g_nextSerial = 0;
// The locals alive now, with their serial numbers.
std::vector<std::pair<const SessionLocals*, uint64_t>>& Living() {
    static auto* living = new std::vector<std::pair<const SessionLocals*, uint64_t>>();
    return *living;
}
}  // namespace

// Counting starts at 1, since 0 is the detached locals' serial.
SessionLocals::SessionLocals() : serial_(++g_nextSerial) {
    made_.reserve(64);
    Living().emplace_back(this, serial_);
}

SessionLocals::~SessionLocals() {
    Clear();
    auto& living = Living();
    living.erase(std::remove(living.begin(), living.end(),
                             std::make_pair(static_cast<const SessionLocals*>(this), serial_)),
                 living.end());
}

bool SessionLocals::Alive(const SessionLocals* locals, uint64_t serial) {
    if (locals == &g_detached.locals) return true;
    const auto& living = Living();
    return std::find(living.begin(), living.end(), std::make_pair(locals, serial)) != living.end();
}

size_t SessionLocals::NextSlot() {
    static size_t next = 0;
    if (next == MAX_TYPES) {
        std::fputs("SessionLocals: more state types than MAX_TYPES\n", stderr);
        std::abort();
    }
    return next++;
}

void SessionLocals::Adopt(size_t slot, void* state, void (*destroy)(void*)) {
    slots_[slot] = state;
    destroy_[slot] = destroy;
    made_.push_back(slot);
}

void SessionLocals::Clear() {
    // The slot number is popped first, so a state made by a running destructor is appended and
    // destroyed by a later pass.
    while (!made_.empty()) {
        const size_t slot = made_.back();
        made_.pop_back();
        // Destroyed before its slot is emptied: its own destructor may still reach it.
        if (void* state = slots_[slot]) destroy_[slot](state);
        slots_[slot] = nullptr;
    }
    // Reset last, so the destructors above still see the old clock.
    time = TimeState{};
}

}  // namespace vx
