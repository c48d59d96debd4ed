#pragma once
#include <string>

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

private:
    static inline bool quitRequested_ = false;
};

}  // namespace vx
