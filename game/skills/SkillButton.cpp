/*
 * Runs one skill's cooldown and switches the button between its ready and cooling looks. Update
 * adds frame time to a counter stored on the skill, and canUse flips once that counter reaches the
 * effective cooldown; Use flips it back and restarts the count. Initialize has to supply a skill
 * first, since Update and Use do nothing without one.
 */
#include "game/skills/SkillButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/BattleState.h"
#include "game/skills/SkillActive.h"
#include "game/skills/SkillsController.h"

namespace vx {

namespace {
constexpr float COOLING_NAME_ALPHA = 0.7f;

SkillsController* Skills() {
    BattleState* game = BattleState::Instante;
    return game ? game->skillsController : nullptr;
}
}  // namespace

void SkillButton::Initialize(SkillActive* s) {
    skill = s;
    if (!skill) return;
    if (iconImg) iconImg->sprite = skill->icon;
    if (nameText) nameText->text = skill->skillName;
    for (size_t i = 0; i < levelStars.size(); ++i) {
        Image* star = levelStars[i];
        if (!star) continue;
        const int level = static_cast<int>(i);
        // With maxLevel 5 and currentLevel 2, the first two stars are filled, the next three empty
        // and further ones hidden. A later level change shows only after another call.
        star->gameObject->SetActive(level < skill->maxLevel);
        star->sprite = level < skill->currentLevel ? fillStar : emptyStar;
    }
}

void SkillButton::Update() {
    BattleState* game = BattleState::Instante;
    // Time counts only during a fight and while cooling; a ready button leaves the counter alone.
    if (!game || game->gameState != GameState::Fight || canUse || !skill) return;
    skill->currentCooldownTime += Time::deltaTime();
    // The reduction is read every frame, so a reduction gained during a cooldown counts at once.
    // Without the passive the controller answers 1, which also takes a second off.
    SkillsController* skills = Skills();
    const float reduction = skills ? skills->GetMultiplier(SkillType::Passive_CooldownReduction) : 1.0f;
    // With a cooldown of 10 and a reduction of 1, 4.5 seconds give 4.5 / 9 = 0.5, so half the
    // shade remains.
    const float progress = skill->currentCooldownTime / skill->EffectiveCooldown(reduction);
    if (progress >= 1) {
        canUse = true;
        ActiveButton();
    }
    if (cooldownImg) cooldownImg->fillAmount = 1 - progress;
}

void SkillButton::Use() {
    if (!canUse || !skill) return;
    if (SkillsController* skills = Skills()) {
        // The cooldown below starts even if the effect found nothing to act on.
        if (SkillActive* owned = skills->GetActiveSkill(skill->skillType)) owned->Use();
    }
    skill->currentCooldownTime = 0;
    if (cooldownImg) cooldownImg->fillAmount = 1;
    canUse = false;
    UnactiveButton();
}

void SkillButton::ResetCooldown() {
    if (skill) skill->currentCooldownTime = skill->cooldownTime;
    ActiveButton();
    if (cooldownImg) cooldownImg->fillAmount = 0;
    canUse = true;
}

void SkillButton::ActiveButton() {
    // The animator is driven only while the button is active in the hierarchy; the sprite, tabs
    // and text colour are set regardless. Clearing the opposite trigger first keeps a pending one
    // from undoing this change.
    if (anim && gameObject->activeInHierarchy()) {
        anim->ResetTrigger("Unactive");
        anim->SetTrigger("Active");
    }
    if (skill && iconImg) iconImg->sprite = skill->icon;
    if (unactiveTab) unactiveTab->SetActive(false);
    if (activeTab) activeTab->SetActive(true);
    if (nameText) nameText->color = {1, 1, 1, 1};
}

void SkillButton::UnactiveButton() {
    if (anim && gameObject->activeInHierarchy()) {
        anim->ResetTrigger("Active");
        anim->SetTrigger("Unactive");
    }
    if (skill && iconImg) iconImg->sprite = skill->unactiveIcon;
    if (unactiveTab) unactiveTab->SetActive(true);
    if (activeTab) activeTab->SetActive(false);
    if (nameText) nameText->color = {1, 1, 1, COOLING_NAME_ALPHA};
}

void SkillButton::CanUse() {
    if (canUse) return;
    canUse = true;
    ActiveButton();
}

}  // namespace vx
