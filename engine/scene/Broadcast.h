#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace vx {

/// A list of subscribers called in subscription order. Each subscription belongs to a
/// component; subscriptions of destroyed components are skipped and dropped, so a static
/// broadcast never calls into a scene that is gone.
template <class... Args>
class Broadcast {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const Component* owner, Handler handler) {
        subscribers_.push_back(
            {owner, owner ? owner->LifeToken() : std::weak_ptr<void>{}, std::move(handler)});
    }
    void Unsubscribe(const Component* owner) {
        std::erase_if(subscribers_, [owner](const Entry& e) { return e.owner == owner; });
    }
    void Invoke(Args... args) {
        std::erase_if(subscribers_, [](const Entry& e) { return e.owner && e.alive.expired(); });
        // A handler may subscribe others; they are not called in this round.
        const size_t count = subscribers_.size();
        for (size_t i = 0; i < count && i < subscribers_.size(); ++i) {
            if (subscribers_[i].owner && subscribers_[i].alive.expired()) continue;
            Handler h = subscribers_[i].handler;
            h(args...);
        }
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : subscribers_) n += (!e.owner || !e.alive.expired()) ? 1 : 0;
        return n;
    }
    void Clear() { subscribers_.clear(); }

private:
    struct Entry {
        const Component* owner;
        std::weak_ptr<void> alive;
        Handler handler;
    };
    std::vector<Entry> subscribers_;
};

}  // namespace vx
