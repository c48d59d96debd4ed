#include "game/progression/CollectionPanel.h"

#include "engine/scene/GameObject.h"

namespace vx {

void CollectionPanel::ShowCardInfo(EntityType type, int level, bool isNew) {
    (void)isNew;
    shownType = type;
    shownLevel = level;
    if (cardInfo) cardInfo->SetActive(true);
}

}  // namespace vx
