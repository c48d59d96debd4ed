/*
 * Fills a skill card from a Skill and passes its click on to the skills controller. Initialize
 * copies the skill's type and kind into the card, so OnClick works from these copies and not from
 * the Skill itself. SetReward keeps the flag that OnClick hands over with them.
 */
#include "game/skills/AddSkillButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/BattleState.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillsController.h"

namespace vx {

void AddSkillButton::Initialize(const Skill* skill) {
    // Both tabs go off first, so a card filled again with the other kind shows one tab; with a
    // null skill both stay off.
    if (activeNameTab) activeNameTab->SetActive(false);
    if (passiveNameTab) passiveNameTab->SetActive(false);
    if (!skill) return;
    skillType = skill->skillType;
    activeType = skill->activeType;
    if (iconImg) iconImg->sprite = skill->icon;
    if (nameText) nameText->text = skill->skillName;
    if (descriptionText) descriptionText->text = skill->skillDescription;
    GameObject* tab = activeType == SkillActiveType::Passive ? passiveNameTab : activeNameTab;
    if (tab) tab->SetActive(true);
    // currentLevel + 1 pips: the level the skill will have once taken.
    for (size_t i = 0; i < levelSprites.size(); ++i) {
        Image* pip = levelSprites[i];
        if (!pip) continue;
        const int level = static_cast<int>(i);
        // With maxLevel 5 and currentLevel 2, pips 0 to 4 are shown and pips 0 to 2 are lit.
        pip->gameObject->SetActive(level < skill->maxLevel);
        pip->sprite = level <= skill->currentLevel ? activeLevelSprite : unactiveLevelSprite;
    }
}

void AddSkillButton::SetReward(bool reward) {
    isReward = reward;
    if (adButton) adButton->SetActive(reward);
}

void AddSkillButton::OnClick() {
    BattleState* game = BattleState::Instante;
    if (!game || !game->skillsController) return;
    if (activeType == SkillActiveType::Passive) {
        game->skillsController->AddPassiveSkill(skillType, isReward, this, true);
    } else {
        game->skillsController->AddActiveSkill(skillType, isReward, this, true);
    }
}

}  // namespace vx
