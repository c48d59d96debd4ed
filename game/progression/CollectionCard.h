#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Label.h"
#include "game/core/Types.h"

namespace vx {

/// One card of the collection: a unit type and level with its pictures. An owned card shows the
/// unit's damage and health; a locked one "???" under its lock.
class CollectionCard : public Behaviour {
public:
    EntityType entityType = EntityType::Fighter;
    int entityLevel = 1;
    std::string infoSprite;     // the large picture (card view, bonus offer)
    std::string flyCardSprite;  // the picture that flies home after a new card
    GameObject* lockedPanel = nullptr;
    Label* damageText = nullptr;
    Label* healthText = nullptr;

    void OnEnable() override { UpdateState(); }
    /// Shows the numbers of an owned card, or "???" and the lock.
    void UpdateState();
    /// Opens the card view (never as a new card), owned or not.
    void OnClick();

    /// The preference key telling whether a card is owned, e.g. "HaveCard_FighterLVL3".
    static std::string OwnedKey(EntityType type, int level);
    static bool IsOwned(EntityType type, int level);
};

}  // namespace vx
