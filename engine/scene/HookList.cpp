#include "engine/scene/HookList.h"

#include <algorithm>

namespace vx {

size_t HookList::LowerBound(int order, uint64_t sequence) const {
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), Key{order, sequence}, [](const Key& e, const Key& key) {
            return e.order != key.order ? e.order < key.order : e.sequence < key.sequence;
        });
    return static_cast<size_t>(it - keys_.begin());
}

void HookList::Add(Behaviour* b, int order, uint64_t sequence, Call call) {
    size_t at = LowerBound(order, sequence);
    if (at < keys_.size() && keys_[at].order == order && keys_[at].sequence == sequence) {
        // Left during a walk (its place kept until Compact drops it) and back: it takes its old
        // place again, so a walk under way visits it only if that place is still ahead.
        if (!slots_[at].behaviour) --removed_;
        slots_[at] = {b, call};
        return;
    }
    const auto offset = static_cast<std::ptrdiff_t>(at);
    keys_.insert(keys_.begin() + offset, Key{order, sequence});
    if (!walking_) {
        slots_.insert(slots_.begin() + offset, Slot{b, call});
        return;
    }
    // The walk's place moves with the entry being visited (the insert may move every entry);
    // one sorting at or before it comes in behind the walk, which is over for that part.
    size_t cursor = static_cast<size_t>(current_ - slots_.data());
    slots_.insert(slots_.begin() + offset, Slot{b, call});
    if (at <= cursor) ++cursor;
    current_ = slots_.data() + cursor;
    ++inserts_;
}

void HookList::Remove(Behaviour* b, int order, uint64_t sequence) {
    size_t at = LowerBound(order, sequence);
    if (at == slots_.size() || slots_[at].behaviour != b) return;
    if (walking_) {
        slots_[at].behaviour = nullptr;
        ++removed_;
    } else {
        const auto offset = static_cast<std::ptrdiff_t>(at);
        keys_.erase(keys_.begin() + offset);
        slots_.erase(slots_.begin() + offset);
    }
}

void HookList::Compact() {
    // The entries left during walks stay in their places, skipped by the walks, until they are a
    // good part of the list: dropping them moves every entry after the first, and a fight takes
    // a unit or an animator off the list every few frames.
    if (removed_ == 0 || removed_ * COMPACT_SHARE < slots_.size()) return;
    size_t kept = 0;
    for (size_t k = 0; k < slots_.size(); ++k) {
        if (!slots_[k].behaviour) continue;
        keys_[kept] = keys_[k];
        slots_[kept] = slots_[k];
        ++kept;
    }
    keys_.resize(kept);
    slots_.resize(kept);
    removed_ = 0;
}

}  // namespace vx
