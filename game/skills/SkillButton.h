#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace vx {

class Animator;
class Image;
class Label;
class SkillActive;

/// One button of the skill bar: holds an owned active skill, counts its cooldown in fight time,
/// shows it as a draining shade, switches between a ready and a cooling look, shows the skill's
/// level as stars, and triggers the skill when pressed while ready.
class SkillButton : public Behaviour {
public:
    Animator* anim = nullptr;
    Image* cooldownImg = nullptr;  // fill 1 just after use, draining to 0
    Image* iconImg = nullptr;
    Label* nameText = nullptr;
    GameObject* activeTab = nullptr;
    GameObject* unactiveTab = nullptr;
    std::string emptyStar;
    std::string fillStar;
    std::vector<Image*> levelStars;
    bool canUse = false;
    SkillActive* skill = nullptr;

    /// Puts `skill` on the button: icon, name and stars (the stars are set only here).
    void Initialize(SkillActive* skill);
    /// The button's click: uses the skill when ready, then starts its cooldown.
    void Use();
    /// Ready at once (the start of every fight).
    void ResetCooldown();
    void Update() override;

private:
    void ActiveButton();
    void UnactiveButton();
    /// Makes the button ready if it is not.
    void CanUse();
};

}  // namespace vx
