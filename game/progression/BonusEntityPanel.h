#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

class CollectionCard;

/// The bonus unit offer: a free unit (picture, damage, health) for a rewarded video. Claimed,
/// the unit lands on the first free cell; declined, the offer flies into its side button and
/// waits there.
class BonusEntityPanel : public Singleton<BonusEntityPanel> {
public:
    Image* claimBtn = nullptr;
    Animator* claimBtnAnim = nullptr;
    std::array<std::string, 2> claimButtonSprites{"button", "button-dim"};  // usable, unusable
    Label* damageText = nullptr;
    Label* healthText = nullptr;
    Image* entityImage = nullptr;
    std::vector<CollectionCard*> allCollectionCards;
    EntityType entityType = EntityType::Fighter;
    int entityLevel = 1;
    Label* nameText = nullptr;  // the offered unit's kind and level (optional)

    void Update() override;

    /// Fills the panel for an offer of a unit of this type and level.
    void InitializeEntity(EntityType type, int level);
    /// The claim button: a rewarded video for the unit, or the no-video notice.
    void GetIt();
    /// The decline button: the offer flies into its side button and is kept there.
    void NoThanks();
    /// The video paid out: the unit goes on the first free cell (after a drop in progress).
    void OnAdComplete();
    /// The video ended without paying (also called after a payout): the panel hides.
    void OnAdFail();

    /// The panel, registered or not: it sleeps hidden, so its Awake may not have run yet.
    static BonusEntityPanel* Find();
};

}  // namespace vx
