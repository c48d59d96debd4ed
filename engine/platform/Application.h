#pragma once
#include <string>

#include "engine/scene/Broadcast.h"

namespace vx {

/// The app shell: version string, package id, and the request to quit.
class Application {
public:
    static std::string version();
    static inline std::string identifier = "com.vantrix.game";
    /// Asks the program to end after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

    /// The app went to the background (the window was minimised) or came back. Tells
    /// `pauseChanged` on a change only.
    static void SetPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        pauseChanged.Invoke(paused);
    }
    static bool paused() { return paused_; }
    static inline Broadcast<bool> pauseChanged;

    /// Another full-screen window (an ad) is in front of the game. The game's own time stands
    /// still meanwhile (real time goes on), as a phone pauses the game behind an ad.
    static void SetCovered(bool covered) { covered_ = covered; }
    static bool covered() { return covered_; }

private:
    static inline bool quitRequested_ = false;
    static inline bool paused_ = false;
    static inline bool covered_ = false;
};

}  // namespace vx
