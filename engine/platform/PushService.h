#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Broadcast.h"

namespace vx {

/// What the push service's dependency check found.
enum class PushDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};
const char* ToString(PushDependencyStatus status);

/// An incoming push message.
struct PushMessage {
    std::string from;  // the sender
    std::map<std::string, std::string> data;
};

/// The push-messaging service: a dependency check that completes asynchronously (possibly on
/// another thread), the service's app object, and token and message events delivered on the
/// main thread. On the desktop there is no push service: the check reports it missing.
class PushService {
public:
    /// The answer of one dependency check; `done` turns true (release order) once `status` is set.
    struct DependencyCheck {
        std::atomic<bool> done{false};
        PushDependencyStatus status = PushDependencyStatus::UnavailableOther;
    };
    /// The service's default app object (kept by the game once the check succeeded).
    struct App {
        std::string name = "[DEFAULT]";
    };

    virtual ~PushService() = default;
    /// Checks and, where it can, fixes what the service needs. Poll `done` from the main thread.
    virtual std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync() = 0;
    /// Valid after a check answered Available; null otherwise.
    virtual App* DefaultApp() = 0;

    /// (sender, registration token); the token is a secret and must never be logged.
    Broadcast<const std::string&, const std::string&> tokenReceived;
    /// (sender, message).
    Broadcast<const std::string&, const PushMessage&> messageReceived;

    /// The running platform's service (the desktop one unless a test installed another).
    static PushService& Current();
    /// Installs a service (tests); null restores the desktop one. Not owned.
    static void Install(PushService* service);
};

}  // namespace vx
