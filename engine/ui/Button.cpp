/*
 * Runs the onClick listeners for a click, but only while the button is clickable.
 */
#include "engine/ui/Button.h"

namespace vx {

bool Button::Click() {
    if (!IsClickable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace vx
