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
class HookList {
public:
    HookList() { entries_.reserve(256); }

    /// `order` is the behaviour's execution order, `sequence` its order of Awake (unique).
    void Add(Behaviour* b, int order, uint64_t sequence);
    void Remove(Behaviour* b, int order, uint64_t sequence);
    size_t Size() const { return entries_.size() - removed_; }

    template <class F>
    void ForEach(F&& visit) {
        walking_ = true;
        for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
            if (Behaviour* b = entries_[cursor_].behaviour) visit(b);
        }
        walking_ = false;
        Compact();
    }

private:
    struct Entry {
        int order;
        uint64_t sequence;
        Behaviour* behaviour;  // null: left during a walk, dropped when the walk ends
        // Padding to 32 bytes: the walk takes the list's size at every step, a shift at this size.
        uint64_t unused = 0;
    };
    static_assert(sizeof(Entry) == 32);
    size_t LowerBound(int order, uint64_t sequence) const;
    void Compact();

    std::vector<Entry> entries_;
    size_t cursor_ = 0;
    size_t removed_ = 0;
    bool walking_ = false;
};

}  // namespace vx
