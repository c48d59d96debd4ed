#pragma once
#include "engine/scene/Broadcast.h"
#include "game/core/SaveData.h"

namespace vx {

/// Reads the save (or makes a new game) when the game scene starts, broadcasts it to the
/// managers, and writes the current state back on request.
class SaveLoadManager : public Behaviour {
public:
    ::vx::SaveData saveData;
    static inline Broadcast<::vx::SaveData> onLoaded;
    int _startMoneyCount = 600;

    /// After the balance broadcast (DebugBalance, -100), before everything else.
    int ExecutionOrder() const override { return -50; }
    void Start() override;
    void Load();

    /// Gathers gold, level position, player level, skills and board units from the managers
    /// and writes the save file. Writes nothing until the preference "first_tutorial" exists.
    static void SaveData();
    /// The record SaveData() would write now.
    static ::vx::SaveData Gather();
};

}  // namespace vx
