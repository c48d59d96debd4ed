#include "game/skills/SkillCatalog.h"

#include "game/skills/SkillActive.h"
#include "game/skills/SkillPassive.h"

namespace vx {

namespace {

template <class T>
std::unique_ptr<Skill> Make(const char* name, const char* description, const char* icon) {
    auto skill = std::make_unique<T>();
    skill->skillName = name;
    skill->skillDescription = description;
    // Icons are drawn by the renderer from these names; "-off" is the dimmed cooling look.
    skill->icon = std::string("icon-") + icon;
    skill->unactiveIcon = skill->icon + "-off";
    return skill;
}

}  // namespace

std::vector<std::unique_ptr<Skill>> MakeSkillAssets() {
    std::vector<std::unique_ptr<Skill>> out;
    out.push_back(Make<ChainLighting>("Chain Lightning", "A bolt leaps from enemy to enemy", "bolt"));
    out.push_back(Make<FrostBreath>("Frost Breath", "Icy breath slows enemies down", "frost"));
    out.push_back(Make<Heal>("Heal", "Restores health to your units", "heal"));
    out.push_back(Make<Invulnerability>("Shield", "Your units take no damage for a while", "shield"));
    out.push_back(Make<Meteor>("Meteor", "A meteor crashes into the enemy ranks", "meteor"));
    out.push_back(Make<RPG>("Rocket", "Rockets strike enemies from afar", "rocket"));
    out.push_back(Make<Armor>("Armor", "Your units take less damage", "armor"));
    out.push_back(Make<AttackBoost>("Attack Boost", "Your units hit harder", "sword"));
    out.push_back(Make<CooldownReduction>("Quick Hands", "Active skills are ready sooner", "hourglass"));
    out.push_back(Make<ExperienceBoost>("Wisdom", "More experience for every kill", "star"));
    out.push_back(Make<GoldIncome>("Gold Income", "More gold for every kill", "gold"));
    out.push_back(Make<HPBoost>("Vitality", "Your units have more health", "heart"));
    return out;
}

}  // namespace vx
