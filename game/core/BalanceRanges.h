#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Types.h"

namespace vx {

/// The values a balance key may take. Every value must be finite and within ±MAX_BALANCE_VALUE
/// (so that rounding it to an int is defined); most tuning numbers must also be above zero.
struct BalanceRange {
    float lowest = -MAX_BALANCE_VALUE;
    bool lowestAllowed = true;  ///< false: the value must be strictly above `lowest`
    static constexpr float MAX_BALANCE_VALUE = 1e9f;

    bool Contains(float value) const;
};

/// The range of `key`: health, damage, budgets, prices, coefficients and skill values above 0;
/// start money and gold and experience ranges 0 or more; other keys any finite value in bounds.
BalanceRange RangeOfBalanceKey(std::string_view key);

/// Removes from one downloaded sheet's keys every value outside its key's range, and both ends of
/// a gold or experience range whose minimum is above its maximum, each with a warning naming the
/// sheet, the key and the value. The game then keeps its bundled value for those keys. Returns
/// how many keys were removed. The warnings also go to `problems` when given.
int DropOutOfRangeBalance(BalanceTable& sheet, std::string_view sheetName,
                          std::vector<std::string>* problems = nullptr);

}  // namespace vx
