#pragma once
#include <string>

#include "engine/core/SessionLocals.h"
#include "engine/scene/Broadcast.h"

namespace vx {

/// The app shell: version string, package id, and the current session's request to quit, its
/// pause (the window in the background) and whether something covers it.
class Application {
public:
    static std::string version();
    /// The program's package id (the same for every session of the process).
    static inline std::string identifier = "com.vantrix.game";
    /// Asks the program to end after the current frame.
    static void Quit() { State().quitRequested = true; }
    static bool quitRequested() { return State().quitRequested; }

    /// The app went to the background (the window was minimised) or came back. Tells
    /// `pauseChanged` on a change only.
    static void SetPaused(bool paused) {
        AppState& state = State();
        if (paused == state.paused) return;
        state.paused = paused;
        state.pauseChanged.Invoke(paused);
    }
    static bool paused() { return State().paused; }
    static Broadcast<bool>& pauseChanged() { return State().pauseChanged; }

    /// Another full-screen window (an ad) is in front of the game. The game's own time stands
    /// still meanwhile (real time goes on), as a phone pauses the game behind an ad.
    static void SetCovered(bool covered) { State().covered = covered; }
    static bool covered() { return State().covered; }

private:
    struct AppState {
        bool quitRequested = false;
        bool paused = false;
        bool covered = false;
        Broadcast<bool> pauseChanged;
    };
    static AppState& State() { return SessionLocals::Current().Get<AppState>(); }
};

}  // namespace vx
