#pragma once
#include "engine/core/SessionLocals.h"
#include "engine/scene/Broadcast.h"
#include "game/core/SaveData.h"

namespace vx {

/// The managers' side of the save. SaveLoadManager (game/session/) reads the save file and
/// gathers the record it writes from the managers, so it sits above them; the managers reach it
/// only through this seam: the loaded record arrives on `onLoaded`, in the order of the ranks
/// below, and `SaveData()` asks for the game to be saved now. The start of the game connects
/// the request to SaveLoadManager's writer (tests that build the managers by hand connect it
/// with a SaveConnection). Each session has its own broadcast and connection.
class SaveLoad {
public:
    /// Hands out the loaded record (or a new game) when the game scene starts.
    static Broadcast<::vx::SaveData>& onLoaded() { return Seam().onLoaded; }
    /// The ranks the managers subscribe to onLoaded with: each restores its part in this order,
    /// money first and skills last, whatever order the scene created them in.
    enum LoadRank : int {
        LOAD_GAME = 1,
        LOAD_LEVEL,
        LOAD_UI,
        LOAD_GRID,
        LOAD_PLAYER_LEVEL,
        LOAD_SKILLS,
    };

    /// What saves the game: a plain function, so that a request costs a frame no allocation.
    using Writer = void (*)();

    /// Saves the game now through the connected writer; does nothing while none is connected
    /// (managers built without the session layer have nothing to save to).
    static void SaveData() {
        if (Writer writer = Seam().writer) writer();
    }
    /// Makes `writer` (or nothing, for null) what SaveData() calls from now on.
    static void Connect(Writer writer) { Seam().writer = writer; }
    static Writer Connected() { return Seam().writer; }

private:
    struct SeamState {
        Broadcast<::vx::SaveData> onLoaded;
        Writer writer = nullptr;
    };
    static SeamState& Seam() { return SessionLocals::Current().Get<SeamState>(); }
};

/// Connects save requests to a writer for as long as it lives, then restores the connection it
/// found: for tests that build the managers without starting the game.
class SaveConnection {
public:
    explicit SaveConnection(SaveLoad::Writer writer) : previous_(SaveLoad::Connected()) {
        SaveLoad::Connect(writer);
    }
    ~SaveConnection() { SaveLoad::Connect(previous_); }
    SaveConnection(const SaveConnection&) = delete;
    SaveConnection& operator=(const SaveConnection&) = delete;

private:
    SaveLoad::Writer previous_;
};

}  // namespace vx
