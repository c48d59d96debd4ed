#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class AutomationSession;
class BuyEntityButton;

/// Which offers the balance bot takes. `NoVideos` is the player who never watches a video;
/// `Videos` watches every one the game offers (the shop's free units, the wheel, the skill cards
/// for a video, the bonus units, and the lobby's +500 gold whenever it cannot buy a unit).
enum class BotPolicy { NoVideos, Videos };

/// "no-videos" or "videos".
const char* ToString(BotPolicy policy);
/// The policy a name stands for; nullopt for any other text.
std::optional<BotPolicy> ParseBotPolicy(std::string_view name);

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
    int attempt = 1;           ///< 1 for a level's first fight, 2 for the first replay, ...
    int nextPrice = 0;         ///< the cheaper unit's price when FIGHT was pressed
    int boardUnits = 0;        ///< units on the board when FIGHT was pressed
    int playerLevel = 0;       ///< the player level when FIGHT was pressed
    int skills = 0;            ///< skills owned (active and passive) when FIGHT was pressed

    /// Gold the fight brought in: its kills and the result screen's wheel.
    int goldEarned() const { return goldAfter - goldBefore; }
};

/// Plays the game as a sensible player would, through the same buttons and drags a finger would
/// use: in the lobby it merges every equal pair and buys the cheaper affordable unit while a cell
/// is free, then fights; it takes the first skill card offered, and leaves the result screen for
/// the next room (or the same one after a loss). Its policy says whether it declines every video
/// and offer or watches each one to the end.
class BalanceBot {
public:
    /// `session` presses and drags; `runFrames` runs that many frames of the game.
    BalanceBot(AutomationSession& session, std::function<void(int)> runFrames,
               BotPolicy policy = BotPolicy::NoVideos);

    /// From the lobby through one fight and back to the lobby. Nullopt with `problem` set when
    /// the game did not get there (a stuck fight, a button that never came).
    std::optional<FightRecord> PlayOneFight(std::string& problem);

    int bought = 0;
    int merges = 0;
    int videosWatched = 0;
    int recycled = 0;

private:
    bool Ready(const char* name) const;
    bool PressIfReady(const char* name);
    void AnswerPopups();
    bool MergeOnePair();
    void Shop();
    /// A full board with no pair and gold for a unit: the weakest unit the purchase would not
    /// pair with goes to the recycle slot. True when a cell is free afterwards.
    bool RecycleForPurchase();
    /// The cheaper of the two buy buttons' prices (0 without the shop).
    int NextPrice() const;
    /// The kind the bot buys next: the cheaper one; at the same price the kind whose level-1
    /// unit is on the board (the purchase pairs), then the kind bought fewer times, so a flat
    /// price still buys a mixed army. `onlyActive`: only buttons that can buy now.
    BuyEntityButton* ChoosePurchase(bool onlyActive) const;
    /// Videos policy: watches the rewarded video just asked for to its end, then lets the next
    /// one load. False when no video came on screen.
    bool WatchVideo();

    AutomationSession& session_;
    std::function<void(int)> runFrames_;
    BotPolicy policy_;
};

}  // namespace vx
