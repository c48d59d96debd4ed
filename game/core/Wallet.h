#pragma once
#include <cstdint>

namespace vx {

/// The player's gold and its one owner: nothing else assigns gold. Gold stays within 0..INT_MAX
/// whatever is credited or spent; amounts come in 64 bits, so a price or a reward computed
/// beyond `int` reaches the wallet whole and is capped or refused here.
///
/// Beside the gold it keeps the figure the HUD shows, which lags behind the gold while coins fly
/// to the counter (the gold itself is credited at once), and the gold won by kills in the
/// current fight, which the result panel's wheel multiplies.
class Wallet {
public:
    /// The gold.
    int Gold() const { return gold_; }
    /// The figure the HUD's counter shows.
    int Visible() const { return visible_; }
    /// Gold won by kills since the current fight started.
    int FightGold() const { return fightGold_; }

    /// Puts the gold as a save or the debug panel gives it (negative reads as 0); the HUD shows
    /// it at once. The current fight's won gold stays.
    void Restore(int gold) { Restore(gold, gold, fightGold_); }
    /// Puts every figure at once (each negative one reads as 0), as a test sets up a moment of a
    /// game.
    void Restore(int gold, int visible, int fightGold);

    /// Adds gold, capped at INT_MAX; an amount of 0 or less adds nothing. The HUD's figure stays
    /// where it is: the coins that fly carry it (ShowLanded), or ShowGold catches it up.
    void Credit(int64_t amount);
    /// Credits a kill's gold and counts it as won in the current fight.
    void CreditFightGold(int64_t amount);
    /// Credits gold and asks for the game to be saved.
    void Collect(int64_t amount);
    /// True when the gold covers `amount` (a negative amount is never affordable).
    bool CanAfford(int64_t amount) const { return amount >= 0 && amount <= gold_; }
    /// Takes `amount` when the gold covers it and shows the new figure at once; takes nothing
    /// and returns false when it does not, or when `amount` is negative.
    bool Spend(int64_t amount);

    /// A coin landed on the counter: the HUD's figure grows by what it carried (capped at
    /// INT_MAX; 0 or less moves nothing).
    void ShowLanded(int64_t amount);
    /// The HUD's figure catches up with the gold.
    void ShowGold() { visible_ = gold_; }
    /// A fight starts: its won gold counts from 0.
    void StartFight() { fightGold_ = 0; }

private:
    int gold_ = 0;
    int visible_ = 0;
    int fightGold_ = 0;
};

}  // namespace vx
