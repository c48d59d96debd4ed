/*
 * Turns the game's enums into text and builds pool and room names. A value that matches no case of
 * a switch reaches the return below it, which gives the text of enumerator 0, so callers get a
 * usable string and not null. Unit pool names are built on the EntityType text, so changing that
 * text renames the pools too.
 */
#include "game/core/Types.h"

#include <fmt/format.h>

namespace vx {

const char* ToString(EntityType t) {
    switch (t) {
        case EntityType::Fighter:
            return "Fighter";
        case EntityType::Archer:
            return "Archer";
        case EntityType::Boss:
            return "Boss";
    }
    return "Fighter";
}

const char* ToString(GameState s) {
    switch (s) {
        case GameState::Lobby:
            return "Lobby";
        case GameState::Fight:
            return "Fight";
        case GameState::Result:
            return "Result";
    }
    return "Lobby";
}

const char* ToString(ResultGameType t) {
    return t == ResultGameType::Win ? "Win" : "Lose";
}

const char* ToString(SkillActiveType t) {
    return t == SkillActiveType::Active ? "Active" : "Passive";
}

const char* ToString(SkillType t) {
    switch (t) {
        case SkillType::Active_meteor:
            return "Active_meteor";
        case SkillType::Active_Heal:
            return "Active_Heal";
        case SkillType::Active_ChainLighting:
            return "Active_ChainLighting";
        case SkillType::Active_FrostBreath:
            return "Active_FrostBreath";
        case SkillType::Active_Invulnerability:
            return "Active_Invulnerability";
        case SkillType::Active_RPG:
            return "Active_RPG";
        case SkillType::Passive_Armor:
            return "Passive_Armor";
        case SkillType::Passive_ExperienceBoost:
            return "Passive_ExperienceBoost";
        case SkillType::Passive_HPBoost:
            return "Passive_HPBoost";
        case SkillType::Passive_AttackBoost:
            return "Passive_AttackBoost";
        case SkillType::Passive_CooldownReduction:
            return "Passive_CooldownReduction";
        case SkillType::Passive_GoldIncome:
            return "Passive_GoldIncome";
    }
    return "Active_meteor";
}

std::string EntityPoolName(EntityType type, int level) {
    return fmt::format("{}LVL{}", ToString(type), level);
}

}  // namespace vx

namespace vx {
std::string ToString(LocationName location) {
    int i = static_cast<int>(location);
    static const char* groups[] = {"Factory", "Junk", "Park"};
    // The tens pick the group and the units the room, counted from 1: Junk03 is 12, so 12 / 10 = 1
    // gives "Junk" and 12 % 10 + 1 = 3 gives "03". The % 3 keeps values of 30 and more inside the
    // table (30 reads as Factory01 again); the value must not be negative.
    return fmt::format("{}{:02d}", groups[(i / 10) % 3], i % 10 + 1);
}
}  // namespace vx
