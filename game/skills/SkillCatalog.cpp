/*
 * Builds the skill assets in a fixed order, each with its display texts and icon names. Make
 * creates one concrete skill and returns it as a Skill, and the caller owns the resulting list.
 * Values and levels are left at their defaults.
 */
#include "game/skills/SkillCatalog.h"

#include "game/skills/SkillActive.h"
#include "game/skills/SkillPassive.h"

namespace vx {

namespace {

// T needs a default constructor and must derive from Skill, whose virtual destructor lets the
// returned pointer delete it correctly.
template <class T>
std::unique_ptr<Skill> Make(const char* name, const char* description, const char* icon) {
    auto skill = std::make_unique<T>();
    skill->skillName = name;
    skill->skillDescription = description;
    // Icons are drawn by the renderer from these names; "-off" is the dimmed cooling look.
    skill->icon = std::string("icon-") + icon;
    // "bolt" gives "icon-bolt" and "icon-bolt-off". Passive skills get the second name as well.
    skill->unactiveIcon = skill->icon + "-off";
    return skill;
}

}  // namespace

std::vector<std::unique_ptr<Skill>> MakeSkillAssets() {
    // The order within each kind matters: SkillBook pairs balance keys with skills by position, so
    // swapping two lines here would give them each other's values.
    std::vector<std::unique_ptr<Skill>> out;
    out.push_back(Make<ChainLighting>("Chain Lightning", "A bolt leaps from\nenemy to enemy", "bolt"));
    out.push_back(Make<FrostBreath>("Frost Breath", "Icy breath slows\nenemies down", "frost"));
    out.push_back(Make<Heal>("Heal", "Restores health\nto your units", "heal"));
    out.push_back(Make<Invulnerability>("Shield", "Your units take no\ndamage for a while", "shield"));
    out.push_back(Make<Meteor>("Meteor", "A meteor crashes into\nthe enemy ranks", "meteor"));
    out.push_back(Make<RPG>("Rocket", "Rockets strike\nenemies from afar", "rocket"));
    out.push_back(Make<Armor>("Armor", "Your units take\nless damage", "armor"));
    out.push_back(Make<AttackBoost>("Attack Boost", "Your units\nhit harder", "sword"));
    out.push_back(Make<CooldownReduction>("Quick Hands", "Active skills are\nready sooner", "hourglass"));
    out.push_back(Make<ExperienceBoost>("Wisdom", "More experience\nfor every kill", "star"));
    out.push_back(Make<GoldIncome>("Gold Income", "More gold for\nevery kill", "gold"));
    out.push_back(Make<HPBoost>("Vitality", "Your units have\nmore health", "heart"));
    return out;
}

}  // namespace vx
