#pragma once
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/battle/LevelChapter.h"
#include "game/core/LevelPosition.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace vx {

class LevelBar;
class LocationSwitcher;
class MergeEnemySlot;

/// Knows where the player is (chapter, level, total levels, loops), composes and stores each
/// level's enemy army, and runs the walk to the next room or the replay of a lost one.
class LevelController : public Singleton<LevelController, LevelPosition> {
public:
    std::vector<LevelChapter> levelChapters;
    int baseLevelHealth = 1000;
    std::vector<MergeEnemySlot*> enemySlots;
    Transform* nextRoomPosition = nullptr;
    Transform* prevRoomPosition = nullptr;
    GameObject* switchRoomFade = nullptr;
    LevelBar* levelBar = nullptr;
    LocationSwitcher* locationSwitcher = nullptr;
    float timeInLevel = 0;

    void Awake() override;
    void Update() override;

    /// Replaces the enemy army with the current level's army (stored or newly composed).
    void LoadLevel();
    /// One level on (next chapter and wrap included), loads it, saves.
    void NextLevel();
    /// One level back (debug), loads it, saves.
    void PrevLevel();
    LevelChapter& GetCurrectChapter() { return levelChapters[static_cast<size_t>(currentChapter)]; }
    /// Preference key of the current level's stored composition.
    std::string CompositionKey() const;

    /// The way out of a losing streak, our own design: each loss in a row on one level is
    /// counted in the preference "LosingStreak" (with the level in "LosingStreakLevel"). The first
    /// two losses bring the level's own enemies back (time to merge, buy with the kills' gold or
    /// move the units); from the third loss in a row the replay brings an eased army of its own:
    /// its budget is the level's budget or the health of the player's board, whichever is less,
    /// times EASE_STEP once more for each loss from the third (0.75, 0.56, 0.42, ...), never below
    /// EASE_FLOOR. So however far behind a player has fallen, a few more tries meet enemies the
    /// board can beat, and a lost level costs about three fights, which keeps the curve's lead for
    /// a player who watches videos. A win (or any other change of level) ends the streak, and the
    /// next level's budget is whole again. Without the preferences (an older game) no streak is
    /// counted; a streak stored by an older build under the second loss's eased key is simply not
    /// eased yet.
    static constexpr int EASE_FROM_LOSSES = 3;
    static constexpr float EASE_STEP = 0.75f;
    static constexpr float EASE_FLOOR = 0.1f;
    /// Losses in a row on the current level.
    int LosingStreak() const;
    /// The share of the level's enemy budget the next fight uses (1 with no easing).
    float BudgetEase() const;
    /// The consolation of an eased replay: its kills pay gold as the level's own army would, so
    /// a lost level costs fights but no gold. The factor is the health of the level's own army
    /// over that of the eased one (1 when the army in place is the level's own).
    float KillGoldScale() const { return killGoldScale_; }

    /// After a win: the army walks into the next room. Run on the game controller.
    Routine ToNextRoom();
    /// After a loss: the units return to their cells and the same enemies come back.
    Routine ReplayRoom();

    void OnBalanceLoaded(const BalanceTable& data);
    void OnDataLoaded(SaveData data);

private:
    /// Both room routines: the result screen until the player leaves it, then the fade.
    Routine ShowResultAndWait();
    void ShowRoom(bool visible);
    /// Puts the units of a stored composition on their slots; malformed entries are skipped.
    void RestoreArmy(const std::string& composition);
    /// Composes a new army from the level's health budget (times the easing) and stores it.
    void ComposeArmy();
    /// A loss on the current level: one more in the streak.
    void CountLoss();
    /// The streak is over: a level won or left.
    void EndStreak();
    /// Sum of the base health of a stored composition's units (entries naming no unit count 0).
    int CompositionHealth(const std::string& composition) const;

    float killGoldScale_ = 1.0f;
};

}  // namespace vx
