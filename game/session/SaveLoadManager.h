#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/SaveData.h"
#include "game/core/SaveLoad.h"

namespace vx {

/// Reads the save (or makes a new game) when the game scene starts, broadcasts it to the
/// managers on SaveLoad::onLoaded, and writes the current state back on request. The managers
/// ask for a save through SaveLoad::SaveData(), which the start of the game connects to
/// SaveData() here; SaveLoad's broadcast and ranks are reachable under this class's name too.
class SaveLoadManager : public Behaviour, public SaveLoad {
public:
    ::vx::SaveData saveData;
    /// Gold of a new game: the scene sets it from the bundled sheet's "START GAME MONEY"; a
    /// downloaded value replaces it.
    int _startMoneyCount = 0;

    /// After the balance broadcast (DebugBalance, -100), before everything else.
    int ExecutionOrder() const override { return -50; }
    void Start() override;
    /// Logs why a write of the save writer failed, if one did.
    void Update() override;
    /// Waits for the save writer, so that the game's last save is on disk when the scene goes.
    void OnDestroy() override;
    void Load();

    /// Gathers gold, level position, player level, skills and board units from the managers
    /// and hands the record to the save writer, which writes the save file on its own thread
    /// (SaveFile::WriteInBackground). Writes nothing until the preference "first_tutorial"
    /// exists, nor while the loaded record is being handed out (the managers are only partly
    /// restored). Allocates nothing once warm.
    static void SaveData();
    /// Waits until every record handed over by SaveData() is on disk, and logs the outcome.
    static void FlushSaves();
    /// True when the save file exists but could not be read at load: this run then never
    /// writes it, so the player's progress in it is not replaced by a new game.
    static bool SavingHeld();
    /// The record SaveData() would write now.
    static ::vx::SaveData Gather();
    /// The same, into `out`, reusing its lists' capacity.
    static void Gather(::vx::SaveData& out);

private:
    static void ReportWrites();
};

}  // namespace vx
