#pragma once
#include <string>

#include "game/core/Types.h"

namespace vx {

/// Reads a balance key into `out` when the table has it; otherwise `out` keeps its built-in
/// value (so a failed download leaves the bundled tuning in place). Returns whether it was found.
bool ReadBalance(const BalanceTable& table, const std::string& key, float& out);
/// As ReadBalance, rounded half to even.
bool ReadBalanceInt(const BalanceTable& table, const std::string& key, int& out);

}  // namespace vx
