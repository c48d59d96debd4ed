#include "engine/scene/HookList.h"

#include <algorithm>

namespace vx {

size_t HookList::LowerBound(int order, uint64_t sequence) const {
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), std::pair{order, sequence},
                         [](const Entry& e, const std::pair<int, uint64_t>& key) {
                             return e.order != key.first ? e.order < key.first : e.sequence < key.second;
                         });
    return static_cast<size_t>(it - entries_.begin());
}

void HookList::Add(Behaviour* b, int order, uint64_t sequence) {
    size_t at = LowerBound(order, sequence);
    if (at < entries_.size() && entries_[at].order == order && entries_[at].sequence == sequence) {
        // Left and came back within one walk: it takes its old place again, so it is visited
        // only if that place is still ahead.
        if (!entries_[at].behaviour) --removed_;
        entries_[at].behaviour = b;
        return;
    }
    if (!walking_) {
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, sequence, b});
        return;
    }
    // The walk's place moves with the entry being visited (the insert may move every entry);
    // one sorting at or before it comes in behind the walk, which is over for that part.
    size_t cursor = static_cast<size_t>(current_ - entries_.data());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, sequence, b});
    if (at <= cursor) ++cursor;
    current_ = entries_.data() + cursor;
    ++inserts_;
}

void HookList::Remove(Behaviour* b, int order, uint64_t sequence) {
    size_t at = LowerBound(order, sequence);
    if (at == entries_.size() || entries_[at].behaviour != b) return;
    if (walking_) {
        entries_[at].behaviour = nullptr;
        ++removed_;
    } else {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

void HookList::Compact() {
    // The entries left during walks stay in their places, skipped by the walks, until they are a
    // good part of the list: dropping them moves every entry after the first, and a fight takes
    // a unit or an animator off the list every few frames.
    if (removed_ == 0 || removed_ * COMPACT_SHARE < entries_.size()) return;
    std::erase_if(entries_, [](const Entry& e) { return e.behaviour == nullptr; });
    removed_ = 0;
}

}  // namespace vx
