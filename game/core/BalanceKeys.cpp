/*
 * Defines which balance keys the game knows and which sheet each belongs to. Fixed names sit in a
 * table built on first use, while skill keys are recognised by splitting off their trailing level
 * number and matching the label. SheetOf answers for a single key and Needed lists the required
 * ones; both draw on the same table and labels, so each needed key also has a sheet.
 */
#include "game/core/BalanceKeys.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <map>

namespace vx {
namespace {

// Sheet indices, in download order (BALANCE_SHEETS).
enum Sheet : size_t { LEVEL, FIGHTER, ARCHER, GOLD, EXPERIENCE, PLAYER_LEVEL, BUY, PASSIVE, ACTIVE };

// The keys of fixed names, each with its sheet.
const std::map<std::string, size_t, std::less<>>& FixedKeys() {
    // Built once and then shared. The transparent std::less<> lets SheetOf search with a
    // string_view without making a string.
    static const std::map<std::string, size_t, std::less<>> keys = [] {
        std::map<std::string, size_t, std::less<>> k;
        k["BASE HP"] = LEVEL;
        for (int c = 1; c <= BalanceKeys::CHAPTERS; ++c) {
            k[fmt::format("Chapter {} coefficient", c)] = LEVEL;
            k[fmt::format("Chapter {} money coefficient", c)] = LEVEL;
        }
        for (int l = 1; l <= BalanceKeys::UNIT_LEVELS; ++l) {
            for (const char* stat : {"Health", "Damage"}) {
                k[fmt::format("FighterLVL{}{}", l, stat)] = FIGHTER;
                k[fmt::format("ArcherLVL{}{}", l, stat)] = ARCHER;
            }
            for (const char* end : {"Min", "Max"}) {
                k[fmt::format("GoldLVL{}{}", l, end)] = GOLD;
                k[fmt::format("ExperienceLVL{}{}", l, end)] = EXPERIENCE;
            }
        }
        k["BASE XP"] = PLAYER_LEVEL;
        k["XP COEFFICIENT"] = PLAYER_LEVEL;
        k["BASE PRICE"] = BUY;
        k["PRICE COEFFICIENT"] = BUY;
        k["START GAME MONEY"] = BUY;
        return k;
    }();
    return keys;
}

}  // namespace

std::optional<size_t> BalanceKeys::SheetOf(std::string_view key) {
    const auto& fixed = FixedKeys();
    if (auto it = fixed.find(key); it != fixed.end()) return it->second;
    // A skill value: its label, then its level from 1.
    size_t digits = key.size();
    while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9') --digits;
    // The size test must come first, as key[digits] would lie past the end of a key without
    // digits. A leading zero is refused, so "ARMOR0" and "ARMOR01" are unknown while "ARMOR10" is
    // level 10.
    if (digits == key.size() || key[digits] == '0') return std::nullopt;
    int level = 0;
    auto [end, ec] = std::from_chars(key.data() + digits, key.data() + key.size(), level);
    // A level too large for int ends here as an unknown key.
    if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
    const std::string_view label = key.substr(0, digits);
    for (std::string_view known : BalanceKeys::PASSIVE_LABELS) {
        if (label == known) return PASSIVE;
    }
    for (std::string_view known : BalanceKeys::ACTIVE_LABELS) {
        if (label != known) continue;
        // "HEAL COOLDOWN1" is known and "HEAL COOLDOWN2" is not; other active labels take any
        // level.
        if (label.ends_with(" COOLDOWN") && level != 1) return std::nullopt;
        return ACTIVE;
    }
    return std::nullopt;
}

const std::vector<std::string>& BalanceKeys::Needed() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& [key, sheet] : FixedKeys()) k.push_back(key);
        for (std::string_view label : BalanceKeys::PASSIVE_LABELS) k.push_back(fmt::format("{}1", label));
        for (std::string_view label : BalanceKeys::ACTIVE_LABELS) k.push_back(fmt::format("{}1", label));
        return k;
    }();
    return keys;
}

}  // namespace vx
