#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

class Behaviour;

/// The behaviours that run one per-frame hook (Update, LateUpdate or FixedUpdate), in execution
/// order: started, enabled, on an object active in the scene, and defining that hook. The engine
/// keeps one list per hook so that a frame visits only those, not every behaviour of the scene.
///
/// A behaviour may join or leave while the list is being walked (one Update enables or disables
/// another): one that leaves is not visited any more; one that joins is visited in this walk only
/// when it sorts after the behaviour being visited, exactly as if the walk went over every
/// behaviour and checked each as it came to it.
///
/// Each behaviour is listed with the function that runs its hook, so a walk reads the list and
/// calls, and touches a behaviour's object only where its hook does. The sort keys are kept
/// apart from what the walk reads.
class HookList {
public:
    using Call = void (*)(Behaviour*);

    HookList() {
        keys_.reserve(256);
        slots_.reserve(256);
    }

    /// `order` is the behaviour's execution order, `sequence` its order of Awake (unique);
    /// `call` runs the hook on it.
    void Add(Behaviour* b, int order, uint64_t sequence, Call call);
    void Remove(Behaviour* b, int order, uint64_t sequence);
    size_t Size() const { return slots_.size() - removed_; }

    /// Calls every listed behaviour's hook, in order.
    void Walk() {
        walking_ = true;
        // The walk keeps its place in locals and looks back at the list only when a call
        // inserted into it (which may move the entries); leaving only clears an entry.
        Slot* at = slots_.data();
        Slot* end = at + slots_.size();
        uint64_t inserts = inserts_;
        for (; at != end; ++at) {
            Behaviour* b = at->behaviour;
            if (!b) continue;
            current_ = at;
            at->call(b);
            if (inserts_ != inserts) [[unlikely]] {
                inserts = inserts_;
                at = current_;
                end = slots_.data() + slots_.size();
            }
        }
        walking_ = false;
        Compact();
    }

private:
    struct Key {
        int order;
        uint64_t sequence;
    };
    struct Slot {
        Behaviour* behaviour;  // null: left during a walk, skipped until Compact drops it
        Call call;
    };
    size_t LowerBound(int order, uint64_t sequence) const;
    /// Drops the entries left during walks once they are at least one in COMPACT_SHARE.
    void Compact();
    static constexpr size_t COMPACT_SHARE = 8;

    std::vector<Key> keys_;    // sorted; keys_[k] is the key of slots_[k]
    std::vector<Slot> slots_;  // what the walk reads
    Slot* current_ = nullptr;  // the entry being visited while walking
    uint64_t inserts_ = 0;     // entries inserted while walking, so far
    size_t removed_ = 0;
    bool walking_ = false;
};

}  // namespace vx
