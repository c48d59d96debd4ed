#include "engine/ui/Selectable.h"

namespace vx {

bool Selectable::IsClickable() const {
    return interactable && gameObject && isActiveAndEnabled();
}

}  // namespace vx
