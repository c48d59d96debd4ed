/*
 * Chooses the push service for the current session and provides the one used when none is
 * installed. Install() stores a bare pointer in the session's locals, and Current() reads it on
 * every call, falling back to a single desktop object shared by the process.
 */
#include "engine/platform/PushService.h"

#include "engine/core/SessionLocals.h"

namespace vx {

namespace {

// The desktop has no push-messaging service: the check answers at once that it is missing,
// and no token or message ever arrives.
class DesktopPushService : public PushService {
public:
    std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync() override {
        auto check = std::make_shared<DependencyCheck>();
        check->status = PushDependencyStatus::UnavailableMissing;
        // Stored after status, with release order, so a thread that reads done as true with
        // acquire order also sees the status.
        check->done.store(true, std::memory_order_release);
        return check;
    }
    // Null fits the contract, because this service's check does not answer Available.
    App* DefaultApp() override { return nullptr; }
};

struct Installed {
    PushService* service = nullptr;
};

}  // namespace

const char* ToString(PushDependencyStatus status) {
    switch (status) {
        case PushDependencyStatus::Available:
            return "Available";
        case PushDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case PushDependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case PushDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case PushDependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case PushDependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case PushDependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case PushDependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new enumerator is left out.
    return "UnavailableOther";
}

PushService& PushService::Current() {
    static DesktopPushService desktop;  // stateless
    PushService* installed = SessionLocals::Current().Get<Installed>().service;
    return installed ? *installed : desktop;
}

void PushService::Install(PushService* service) {
    SessionLocals::Current().Get<Installed>().service = service;
}

}  // namespace vx
