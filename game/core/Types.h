/*
 * Fixes the numeric values of the game's enums and declares their conversions to text. The
 * ToString overloads are chosen by enum type; the one for LocationName returns a string it builds,
 * the others a pointer to a literal that the caller must not free.
 */
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace vx {

enum class EntityType { Fighter = 0, Archer = 1, Boss = 2 };
enum class GameState { Lobby = 0, Fight = 1, Result = 2 };
enum class ResultGameType { Lose = 0, Win = 1 };
enum class AnimationState { Idle = 0, Move = 1 };
enum class MergeSlotState { Default = 0, Dotted = 1 };
enum class SkillActiveType { Active = 0, Passive = 1 };
// A new skill needs its own case in ToString as well, or it reads as "Active_meteor" there.
enum class SkillType {
    Active_meteor = 0,
    Active_Heal = 1,
    Active_ChainLighting = 2,
    Active_FrostBreath = 3,
    Active_Invulnerability = 4,
    Active_RPG = 5,
    Passive_Armor = 6,
    Passive_ExperienceBoost = 7,
    Passive_HPBoost = 8,
    Passive_AttackBoost = 9,
    Passive_CooldownReduction = 10,
    Passive_GoldIncome = 11,
};
enum class AdRewardType {
    MoneyWheel = 0,
    BuyFighter = 1,
    BuyArcher = 2,
    GetSkill = 3,
    BonusEntity = 4,
    AddCoins = 5
};

/// The balance table: text key to number, as downloaded (or bundled).
using BalanceTable = std::unordered_map<std::string, float>;

const char* ToString(EntityType t);
const char* ToString(GameState s);
const char* ToString(ResultGameType t);
const char* ToString(SkillType t);
const char* ToString(SkillActiveType t);

/// Pool name of a unit body: "{type}LVL{level}", e.g. FighterLVL3.
std::string EntityPoolName(EntityType type, int level);

}  // namespace vx

namespace vx {

/// The thirty rooms: Factory01..10 = 0..9, Junk01..10 = 10..19, Park01..10 = 20..29.
enum class LocationName : int {
    // The rooms count up from this one, and ToString works out a name from the number, ten to a
    // group. A room inserted after Factory10 would push Junk01 to 11, which reads as "Junk02".
    Factory01 = 0,
    Factory02,
    Factory03,
    Factory04,
    Factory05,
    Factory06,
    Factory07,
    Factory08,
    Factory09,
    Factory10,
    Junk01,
    Junk02,
    Junk03,
    Junk04,
    Junk05,
    Junk06,
    Junk07,
    Junk08,
    Junk09,
    Junk10,
    Park01,
    Park02,
    Park03,
    Park04,
    Park05,
    Park06,
    Park07,
    Park08,
    Park09,
    Park10,
};
// Kept in step with the enum by hand: the last room, Park10, is 29.
constexpr int LOCATION_COUNT = 30;
/// "Factory01" and so on.
std::string ToString(LocationName location);

}  // namespace vx
