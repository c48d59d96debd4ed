/*
 * Single-lookup readers over the balance table: both return before writing `out` when the key is
 * absent, so a default the caller stored there survives.
 */
#include "game/core/BalanceRead.h"

#include "engine/core/Rounding.h"

namespace vx {

bool ReadBalance(const BalanceTable& table, const std::string& key, float& out) {
    auto it = table.find(key);
    if (it == table.end()) return false;
    out = it->second;
    return true;
}

bool ReadBalanceInt(const BalanceTable& table, const std::string& key, int& out) {
    auto it = table.find(key);
    if (it == table.end()) return false;
    out = RoundToInt(it->second);
    return true;
}

}  // namespace vx
