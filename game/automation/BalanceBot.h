#pragma once
#include <functional>
#include <optional>
#include <string>

namespace vx {

class AutomationSession;

/// One fight as the balance simulator records it.
struct FightRecord {
    int chapter = 0;  ///< chapter index, from 0
    int level = 0;    ///< level index within the chapter, from 0
    int loop = 0;     ///< times the chapter list has been wrapped
    int globalLevel = 0;
    bool win = false;
    int goldBefore = 0;        ///< gold when FIGHT was pressed (after shopping)
    int goldAfter = 0;         ///< gold back in the lobby
    long long armyPower = 0;   ///< Σ health × damage over the player's army at the start
    long long enemyPower = 0;  ///< the same over the enemy army
    double fightSeconds = 0;   ///< game time from FIGHT to the result
};

/// Plays the game as a sensible player would, through the same buttons and drags a finger would
/// use: in the lobby it merges every equal pair and buys the cheaper affordable unit while a cell
/// is free, then fights; it takes the first skill card offered, declines every video and offer,
/// and leaves the result screen for the next room (or the same one after a loss).
class BalanceBot {
public:
    /// `session` presses and drags; `runFrames` runs that many frames of the game.
    BalanceBot(AutomationSession& session, std::function<void(int)> runFrames);

    /// From the lobby through one fight and back to the lobby. Nullopt with `problem` set when
    /// the game did not get there (a stuck fight, a button that never came).
    std::optional<FightRecord> PlayOneFight(std::string& problem);

    int bought = 0;
    int merges = 0;

private:
    bool Ready(const char* name) const;
    bool PressIfReady(const char* name);
    void AnswerPopups();
    bool MergeOnePair();
    void Shop();

    AutomationSession& session_;
    std::function<void(int)> runFrames_;
};

}  // namespace vx
