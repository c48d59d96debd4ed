#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Types.h"

namespace vx {

/// The enlarged card view. As a new card (after a first-time merge) it shows a title and a glow
/// and its button says "Get it!": closing it flies the card into the collection and, from
/// level 3 on, offers a bonus unit. Otherwise its button says "OK".
class CardInfoPanel : public Behaviour {
public:
    GameObject* newCardTitle = nullptr;
    Image* infoImg = nullptr;
    GameObject* newCardParticle = nullptr;
    Label* buttonText = nullptr;
    Label* damageText = nullptr;
    Label* healthText = nullptr;
    std::string flyCardSprite;
    bool isNewCard = false;
    EntityType entityType = EntityType::Fighter;
    int entityLevel = 1;
    Label* nameText = nullptr;  // the unit's kind and level under the picture (optional)

    void ShowInfo(const std::string& infoSprite, const std::string& flyCardSprite, EntityType type, int level,
                  int damage, int health, bool isNewCard);
    /// The view's button: a new card flies home and may bring a bonus offer; the view closes.
    void CloseCardInfo();
};

}  // namespace vx
