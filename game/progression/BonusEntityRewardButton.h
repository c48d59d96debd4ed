#pragma once
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Types.h"

namespace vx {

/// One of the lobby's side buttons holding a declined bonus offer; a press asks for its video.
class BonusEntityRewardButton : public Behaviour {
public:
    EntityType type = EntityType::Fighter;
    Animator* anim = nullptr;
    Image* img = nullptr;
    int level = 1;               // level of the stored offer
    Label* levelText = nullptr;  // "LVL n" under the picture (optional)

    /// Slides in from its side of the screen.
    void OnEnable() override;
    /// Asks for a rewarded video that pays out the unit this button keeps.
    void OnClick();
    /// Shows the kept unit's level ("LVL n").
    void UpdateLevelText();
};

}  // namespace vx
