/*
 * Starts the slide-in for its type whenever it is enabled, and passes a press on to
 * BonusEntityReward with the level that class has set here.
 */
#include "game/progression/BonusEntityRewardButton.h"

#include "game/progression/BonusEntityReward.h"

namespace vx {

void BonusEntityRewardButton::OnEnable() {
    if (!anim) return;
    if (type == EntityType::Archer) anim->SetTrigger("Right");
    if (type == EntityType::Fighter) anim->SetTrigger("Left");
}

void BonusEntityRewardButton::OnClick() {
    if (BonusEntityReward* reward = BonusEntityReward::Instante) reward->GetEntity(type, level);
}

void BonusEntityRewardButton::UpdateLevelText() {
    if (levelText) levelText->text = "LVL " + std::to_string(level);
}

}  // namespace vx
