#pragma once
#include <vector>

#include "engine/scene/Scene.h"

namespace vx {

class AddSkillButton;
class HorizontalLayoutGroup;
class Image;
class ObjectPooling;
class RectTransform;
class SkillButton;
class SkillsController;
class UIController;
struct Hud;

/// The skills' part of the HUD: the picker, the skill bar's buttons and the row of owned-skill
/// icons, ready to be joined to the skills controller.
struct SkillHud {
    GameObject* picker = nullptr;  // "AddSkillPanel", a dimmed overlay
    GameObject* newLevelTitle = nullptr;
    GameObject* noThanksButton = nullptr;
    HorizontalLayoutGroup* cardRow = nullptr;
    std::vector<AddSkillButton*> cards;
    std::vector<SkillButton*> skillButtons;
    std::vector<Image*> skillIcons;
    RectTransform* iconRow = nullptr;   // where taken skills fly to
    GameObject* flyingLayer = nullptr;  // above everything, so a flying icon is never covered
};

/// Builds the skill bar under the HUD's fight panel, the icon row under the top bar, and the
/// picker overlay on top of the HUD. Call after BuildHud, before anything that must cover it.
SkillHud BuildSkillHud(Scene& scene, Hud& hud);
/// Joins the built parts to the skills controller and the UI controller.
void AttachSkillHud(const SkillHud& parts, SkillsController& skills, UIController& ui);
/// The pool entries the skills take: the flying icon and the six active skills' effects.
void AddSkillPoolEntries(ObjectPooling& pool);

}  // namespace vx
