#include "game/battle/LocationSwitcher.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vx {

void LocationSwitcher::Awake() {
    // The rooms are laid out as children in room order: child i is the room with number i.
    const size_t count = std::min(transform->childCount(), locations.size());
    for (size_t i = 0; i < count; ++i) locations[i] = transform->GetChild(i)->gameObject;
}

}  // namespace vx
