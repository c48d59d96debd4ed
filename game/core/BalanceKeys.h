#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

/// The balance keys the game reads, by the sheet that gives them (the index into BALANCE_SHEETS):
/// the chapters' coefficients, each unit level's health and damage, each unit level's gold and
/// experience range, the player level curve, the prices and start money, and the skills' values
/// per level. A key outside this list is read by nothing (a misspelling, most often).
struct BalanceKeys {
    static constexpr int CHAPTERS = 3;
    static constexpr int UNIT_LEVELS = 10;
    /// The skills' value labels: a key is a label and a level from 1 ("ARMOR2").
    static constexpr std::array<std::string_view, 6> PASSIVE_LABELS = {
        "ARMOR", "ATTACK BOOST", "COOLDOWN REDUCTION", "EXPERIENCE BOOST", "GOLD INCOME", "HPBOOST"};
    static constexpr std::array<std::string_view, 18> ACTIVE_LABELS = {
        "CHAINLIGHTING HITCOUNT",
        "CHAINLIGHTING DAMAGE",
        "CHAINLIGHTING COOLDOWN",
        "FROST BREATH HITCOUNT",
        "FROST BREATH FREEZETIME",
        "FROST BREATH COOLDOWN",
        "HEAL HITCOUNT",
        "HEAL HEALTH",
        "HEAL COOLDOWN",
        "INVULNERABILITY HITCOUNT",
        "INVULNERABILITY TIME",
        "INVULNERABILITY COOLDOWN",
        "METEOR HITRADIUS",
        "METEOR DAMAGE",
        "METEOR COOLDOWN",
        "RPG HITCOUNT",
        "RPG DAMAGE",
        "RPG COOLDOWN",
    };

    /// The sheet a key belongs to; nullopt for a key the game does not read. A skill's values may
    /// run to any number of levels; its cooldown is read from level 1 only.
    static std::optional<size_t> SheetOf(std::string_view key);
    /// Every key the game needs a value for: all of the above, and level 1 of each skill value.
    static const std::vector<std::string>& Needed();
};

}  // namespace vx
