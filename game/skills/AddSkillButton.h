#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace vx {

class Image;
class Label;
class Skill;

/// One card of the skill picker: the offered skill's icon, name, description, kind and level
/// pips, and an ad badge when taking it asks for a rewarded video. Its click takes the skill.
class AddSkillButton : public Behaviour {
public:
    Image* iconImg = nullptr;  // also the sprite the flying icon takes
    GameObject* adButton = nullptr;
    Label* nameText = nullptr;
    Label* descriptionText = nullptr;
    GameObject* activeNameTab = nullptr;
    GameObject* passiveNameTab = nullptr;
    std::vector<Image*> levelSprites;
    std::string activeLevelSprite;
    std::string unactiveLevelSprite;
    bool isReward = false;
    SkillType skillType = SkillType::Active_meteor;
    SkillActiveType activeType = SkillActiveType::Active;

    /// Shows `skill`; the pips light the level it will have once taken.
    void Initialize(const Skill* skill);
    /// Shows the ad badge when taking the card asks for a rewarded video.
    void SetReward(bool reward);
    /// The card's click: takes the skill through the skills controller.
    void OnClick();
};

}  // namespace vx
