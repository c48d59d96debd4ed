#pragma once
#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace vx {

/// A clickable rectangle (its RectTransform) that calls its onClick listeners.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    /// Same as onClick.AddListener.
    void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }
    void RemoveAllListeners() { onClick.RemoveAllListeners(); }

    /// Calls the listeners when the button is clickable; returns whether it was.
    bool Click() override;
};

}  // namespace vx
