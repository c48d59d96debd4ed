#pragma once
#include <memory>
#include <vector>

#include "game/skills/Skill.h"

namespace vx {

/// The game's twelve skill assets with their names, descriptions and icons, at level 0: the six
/// active ones (ChainLighting, FrostBreath, Heal, Invulnerability, Meteor, RPG) followed by the
/// six passive ones (Armor, AttackBoost, CooldownReduction, ExperienceBoost, GoldIncome,
/// HPBoost). Their values come from the balance table.
std::vector<std::unique_ptr<Skill>> MakeSkillAssets();

}  // namespace vx
