#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/SessionLocals.h"

namespace vx {

/// The bridge to the app's own Android activity class. The desktop is not Android: there is no
/// bridge there and Current() is null, which is how the game tells where it runs. Tests install
/// a double that answers like the Android side.
class AndroidBridge {
public:
    /// One constructed object of an Android class; released when destroyed.
    class Object {
    public:
        virtual ~Object() = default;
        /// Calls a method that takes no arguments and returns text; nullopt when the method is
        /// missing or failed (the bridge logs the failure).
        virtual std::optional<std::string> CallString(const std::string& method) = 0;
    };

    virtual ~AndroidBridge() = default;
    /// Turns the bridge's own debug logging on or off.
    virtual void SetDebugLogging(bool on) = 0;
    /// Constructs an object of `className` with no arguments; null when the class is missing
    /// (the bridge logs the failure).
    virtual std::unique_ptr<Object> NewObject(const std::string& className) = 0;

    /// The running platform's bridge in the current session; null on the desktop.
    static AndroidBridge* Current() { return SessionLocals::Current().Get<Installed>().bridge; }
    /// Installs a bridge in the current session (tests); null restores the desktop. Not owned.
    static void Install(AndroidBridge* bridge) { SessionLocals::Current().Get<Installed>().bridge = bridge; }

private:
    struct Installed {
        AndroidBridge* bridge = nullptr;
    };
};

}  // namespace vx
