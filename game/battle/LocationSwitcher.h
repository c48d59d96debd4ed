#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace vx {

/// The room objects by name: child i of this object is the room with number i.
class LocationSwitcher : public Behaviour {
public:
    std::array<GameObject*, LOCATION_COUNT> locations{};

    void Awake() override;
    GameObject* Get(LocationName name) const { return locations[static_cast<size_t>(name)]; }
};

}  // namespace vx
