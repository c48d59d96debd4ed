#pragma once
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace vx {

/// The card collection; this build shows a newly unlocked card.
class CollectionPanel : public Behaviour {
public:
    GameObject* panel = nullptr;
    GameObject* cardInfo = nullptr;
    EntityType shownType = EntityType::Fighter;
    int shownLevel = 0;

    /// Shows the card of a unit type and level; `isNew` marks a first-time card.
    void ShowCardInfo(EntityType type, int level, bool isNew);
};

}  // namespace vx
