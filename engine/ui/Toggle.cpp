#include "engine/ui/Toggle.h"

#include "engine/ui/Image.h"

namespace vx {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    SyncGraphic();
}

bool Toggle::Click() {
    if (!IsClickable()) return false;
    SetIsOn(!isOn_);
    return true;
}

// The graphic may be wired after the value was set while the scene was being built.
void Toggle::OnEnable() {
    SyncGraphic();
}

void Toggle::SyncGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace vx
