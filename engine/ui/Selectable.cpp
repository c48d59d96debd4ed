/*
 * Splits presses on an active, enabled element by `interactable`: IsClickable accepts them when it
 * is true, Refuse answers them when it is false.
 */
#include "engine/ui/Selectable.h"

namespace vx {

bool Selectable::Refuse() {
    if (interactable || !gameObject || !isActiveAndEnabled()) return false;
    onRefused.Invoke();
    return true;
}

bool Selectable::IsClickable() const {
    return interactable && gameObject && isActiveAndEnabled();
}

}  // namespace vx
