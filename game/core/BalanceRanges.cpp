/*
 * Decides which values a balance key may hold and removes the ones that break the rule.
 * RangeOfBalanceKey sorts a key into a group by its spelling, and BalanceRange::Contains tests the
 * value against that group's limits. DropOutOfRangeBalance applies both to a whole sheet, then
 * compares the Min and Max ends that are left.
 */
#include "game/core/BalanceRanges.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/BalanceKeys.h"

namespace vx {
namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    // The length test keeps the unsigned subtraction from wrapping when s is shorter than tail.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool StartsWith(std::string_view s, std::string_view head) {
    return s.substr(0, head.size()) == head;
}

// "FighterLVL3Health", "BossLVL1Damage": a unit's base health or damage.
bool IsUnitStat(std::string_view key) {
    return key.find("LVL") != std::string_view::npos &&
           (EndsWith(key, "Health") || EndsWith(key, "Damage")) && !StartsWith(key, "Gold") &&
           !StartsWith(key, "Experience");
}

bool IsKillRange(std::string_view key) {
    return (StartsWith(key, "GoldLVL") || StartsWith(key, "ExperienceLVL")) &&
           (EndsWith(key, "Min") || EndsWith(key, "Max"));
}

// The labels of the skill sheets; their keys are the label followed by a level number.

bool IsSkillValue(std::string_view key) {
    // Looser than BalanceKeys::SheetOf: the number itself is not judged, so "HEAL COOLDOWN2" still
    // gets a skill value's range.
    size_t digits = key.size();
    while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9') --digits;
    if (digits == key.size()) return false;
    std::string_view label = key.substr(0, digits);
    for (std::string_view known : BalanceKeys::PASSIVE_LABELS) {
        if (label == known) return true;
    }
    for (std::string_view known : BalanceKeys::ACTIVE_LABELS) {
        if (label == known) return true;
    }
    return false;
}

bool IsPositiveScalar(std::string_view key) {
    if (key == "BASE HP" || key == "BASE XP" || key == "XP COEFFICIENT" || key == "BASE PRICE" ||
        key == "PRICE COEFFICIENT")
        return true;
    // "Chapter 2 coefficient", "Chapter 2 money coefficient"
    return StartsWith(key, "Chapter ") && EndsWith(key, "coefficient");
}

}  // namespace

bool BalanceRange::Contains(float value) const {
    // NaN and both infinities are refused before any comparison; MAX_BALANCE_VALUE itself is
    // allowed.
    if (!std::isfinite(value) || value > MAX_BALANCE_VALUE) return false;
    return lowestAllowed ? value >= lowest : value > lowest;
}

BalanceRange RangeOfBalanceKey(std::string_view key) {
    // Zero is a valid amount for start money and for kill rewards. For the group on the next line
    // it is excluded, so 0 fails and 0.01 passes.
    if (key == "START GAME MONEY" || IsKillRange(key)) return {0, true};
    if (IsUnitStat(key) || IsPositiveScalar(key) || IsSkillValue(key)) return {0, false};
    return {};
}

int DropOutOfRangeBalance(BalanceTable& sheet, std::string_view sheetName,
                          std::vector<std::string>* problems) {
    auto warn = [problems](std::string message) {
        Log::Warning(message);
        if (problems) problems->push_back(std::move(message));
    };
    // Keys are collected and erased after the loop, because erasing inside it would invalidate the
    // iterator the loop stands on.
    std::vector<std::string> dropped;
    for (const auto& [key, value] : sheet) {
        if (RangeOfBalanceKey(key).Contains(value)) continue;
        warn(fmt::format("Balance sheet {}: \"{}\" = {} is out of range; the bundled value is kept",
                         sheetName, key, value));
        dropped.push_back(key);
    }
    for (const std::string& key : dropped) sheet.erase(key);
    int count = static_cast<int>(dropped.size());

    // A range whose ends cross would draw from an empty interval: neither end is believable.
    dropped.clear();
    // Runs after the first erase, so only ends that are in range themselves are compared.
    // GoldLVL1Min = 8 with GoldLVL1Max = 5 loses both keys and adds 2 to the result; equal ends
    // pass, and a Min without its Max is left alone.
    for (const auto& [key, low] : sheet) {
        if (!IsKillRange(key) || !EndsWith(key, "Min")) continue;
        std::string maxKey = key.substr(0, key.size() - 3) + "Max";
        auto high = sheet.find(maxKey);
        if (high == sheet.end() || low <= high->second) continue;
        warn(fmt::format("Balance sheet {}: \"{}\" = {} is above \"{}\" = {}; the bundled values are kept",
                         sheetName, key, low, maxKey, high->second));
        dropped.push_back(key);
        dropped.push_back(maxKey);
    }
    for (const std::string& key : dropped) sheet.erase(key);
    return count + static_cast<int>(dropped.size());
}

}  // namespace vx
