#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace vx {

/// A list of subscribers called in subscription order. Each subscription belongs to a
/// component; subscriptions of destroyed components are skipped and dropped, so a static
/// broadcast never calls into a scene that is gone.
///
/// A round reaches every subscriber that was subscribed when it began, in subscription order,
/// even when a handler subscribes or unsubscribes meanwhile (or starts a nested round): those
/// changes count from the next round on. Only a subscriber whose owner was destroyed is skipped.
///
/// A subscription may carry a rank: rounds call lower ranks first and equal ranks in
/// subscription order (the default rank is 0). This lets a broadcast whose subscribers depend on
/// each other reach them in a fixed order, whatever order their objects were created in.
template <class... Args>
class Broadcast {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds `handler` for `owner` (null: a subscription with no owner); it is called from the
    /// next round on, and no longer once the owner is destroyed.
    void Subscribe(const Component* owner, Handler handler, int rank = 0) {
        auto e = std::make_unique<Entry>();
        e->owner = owner;
        e->rank = rank;
        if (owner) e->alive = owner->LifeToken();
        e->handler = std::move(handler);
        e->addedAt = rounds_;
        subscribers_.push_back(std::move(e));
    }
    /// Drops every subscription of `owner` from the next round on (a round already running
    /// still reaches them, as every round sees the list it began with).
    void Unsubscribe(const Component* owner) {
        for (auto& e : subscribers_) {
            if (e->owner == owner && e->removedAt == LIVE) e->removedAt = rounds_;
        }
        Prune();
    }
    /// One round: calls every live subscriber, by rank, with `args`.
    void Invoke(Args... args) {
        Prune();
        // Only an outermost round may reorder: a nested one runs inside a round holding indices.
        if (depth_ == 0) {
            std::stable_sort(subscribers_.begin(), subscribers_.end(),
                             [](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
                                 return a->rank < b->rank;
                             });
        }
        const uint64_t round = ++rounds_;
        // Entries are not erased while a round runs (Prune waits), so indices below `count`
        // stay the same entries; new ones are appended behind it.
        const size_t count = subscribers_.size();
        {
            // Restored even if a handler throws, so the list is pruned again afterwards.
            struct Depth {
                int& d;
                explicit Depth(int& v) : d(v) { ++d; }
                ~Depth() { --d; }
            } depth{depth_};
            for (size_t i = 0; i < count; ++i) {
                Entry* e = subscribers_[i].get();
                if (e->addedAt >= round || e->removedAt < round) continue;
                if (e->owner && e->alive.expired()) continue;
                e->handler(args...);
            }
        }
        Prune();
    }
    /// Live subscriptions (whose owners still exist).
    size_t Count() const {
        size_t n = 0;
        for (auto& e : subscribers_)
            n += (e->removedAt == LIVE && (!e->owner || !e->alive.expired())) ? 1 : 0;
        return n;
    }
    /// Drops every subscription.
    void Clear() {
        for (auto& e : subscribers_) {
            if (e->removedAt == LIVE) e->removedAt = rounds_;
        }
        Prune();
    }

private:
    static constexpr uint64_t LIVE = UINT64_MAX;

    struct Entry {
        const Component* owner = nullptr;
        std::weak_ptr<void> alive;
        Handler handler;
        int rank = 0;
        uint64_t addedAt = 0;       // rounds begun before it was subscribed
        uint64_t removedAt = LIVE;  // rounds begun before it was unsubscribed
    };

    /// Drops unsubscribed and dead entries, only while no round runs: a running round holds
    /// indices into the list and may still owe an unsubscribed entry its call.
    void Prune() {
        if (depth_ > 0) return;
        std::erase_if(subscribers_, [](const std::unique_ptr<Entry>& e) {
            return e->removedAt != LIVE || (e->owner && e->alive.expired());
        });
    }

    // Entries live on the heap so that a handler running from one stays put while other
    // handlers subscribe and the list grows.
    std::vector<std::unique_ptr<Entry>> subscribers_;
    uint64_t rounds_ = 0;
    int depth_ = 0;
};

}  // namespace vx
