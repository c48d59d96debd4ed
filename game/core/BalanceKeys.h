#pragma once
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

    /// The sheet a key belongs to; nullopt for a key the game does not read. A skill's values may
    /// run to any number of levels; its cooldown is read from level 1 only.
    static std::optional<size_t> SheetOf(std::string_view key);
    /// Every key the game needs a value for: all of the above, and level 1 of each skill value.
    static const std::vector<std::string>& Needed();
};

}  // namespace vx
