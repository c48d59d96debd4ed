#pragma once
#include <functional>
#include <vector>

namespace vx {

/// A list of listeners called in the order they were added (a button's onClick, a toggle's
/// onValueChanged).
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    /// Calls every listener. A listener may add or remove listeners (a popup rebinding its
    /// buttons); that takes effect from the next Invoke.
    void Invoke(Args... args) const {
        // Called on clicks only, so the copy costs nothing in a frame of play.
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot) {
            if (listener) listener(args...);
        }
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace vx
