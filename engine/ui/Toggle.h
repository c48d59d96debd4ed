#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace vx {

class Image;

/// An on/off switch. A click flips it; every change of value calls onValueChanged with the new
/// value. `graphic` (the check mark), when set, is enabled exactly while the toggle is on.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    Image* graphic = nullptr;

    bool isOn() const { return isOn_; }
    /// Calls the listeners only when the value changes.
    void SetIsOn(bool value);
    /// Sets the value without calling the listeners (restoring saved settings).
    void SetIsOnWithoutNotify(bool value);
    /// Flips the value when clickable; returns whether it was.
    bool Click() override;

    void OnEnable() override;

private:
    void SyncGraphic();
    bool isOn_ = false;
};

}  // namespace vx
