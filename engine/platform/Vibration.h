#pragma once
#include <functional>

namespace vx {

/// The device's vibration. On the desktop the window build turns a request into a brief screen
/// shake; headless it is only counted. Nothing vibrates while the preference "vibration" is 0.
class Vibration {
public:
    /// Asks for a vibration of `milliseconds` with `amplitude` (1..255).
    static void Vibrate(int milliseconds, int amplitude);
    /// Requests of the current session that went through (tests, state dumps).
    static int Count();
    /// The window build's shake; null headless.
    static std::function<void(int milliseconds, int amplitude)>& handler();
};

}  // namespace vx
