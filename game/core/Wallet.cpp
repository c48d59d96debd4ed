/*
 * Changes the gold figures, with additions going through one capped sum. Of the methods here,
 * Collect alone asks for a save; after the others that is up to the caller.
 */
#include "game/core/Wallet.h"

#include <algorithm>
#include <climits>

#include "game/core/SaveLoad.h"

namespace vx {

namespace {

// `value + amount` within 0..INT_MAX; an amount of 0 or less leaves `value` as it is.
int AddCapped(int value, int64_t amount) {
    if (amount <= 0) return value;
    // The amount is cut to INT_MAX first, so the 64-bit sum cannot overflow even for the largest
    // int64_t.
    return static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(value) + std::min<int64_t>(amount, INT_MAX), INT_MAX));
}

}  // namespace

void Wallet::Restore(int gold, int visible, int fightGold) {
    gold_ = std::max(gold, 0);
    visible_ = std::max(visible, 0);
    fightGold_ = std::max(fightGold, 0);
}

void Wallet::Credit(int64_t amount) {
    gold_ = AddCapped(gold_, amount);
}

void Wallet::CreditFightGold(int64_t amount) {
    Credit(amount);
    fightGold_ = AddCapped(fightGold_, amount);
}

void Wallet::Collect(int64_t amount) {
    Credit(amount);
    SaveLoad::SaveData();
}

bool Wallet::Spend(int64_t amount) {
    if (!CanAfford(amount)) return false;
    // CanAfford has bounded the amount by gold_, so the cast loses nothing.
    gold_ -= static_cast<int>(amount);
    visible_ = gold_;
    return true;
}

void Wallet::ShowLanded(int64_t amount) {
    visible_ = AddCapped(visible_, amount);
}

}  // namespace vx
