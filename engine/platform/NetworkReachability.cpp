#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>

#include "engine/core/SessionLocals.h"

namespace vx {
namespace {
// One session's override and its last answer from the system.
struct Reachability {
    std::optional<bool> override;
    bool cached = false;
    bool haveCache = false;
    std::chrono::steady_clock::time_point askedAt;
};
Reachability& Current() {
    return SessionLocals::Current().Get<Reachability>();
}
// Interfaces come and go rarely; asking the system (which allocates) every frame would not do.
constexpr auto RECHECK = std::chrono::seconds(5);
}  // namespace

bool NetworkReachability::IsReachable() {
    Reachability& r = Current();
    if (r.override) return *r.override;
    const auto now = std::chrono::steady_clock::now();
    if (!r.haveCache || now - r.askedAt >= RECHECK) {
        r.cached = SystemReports();
        r.haveCache = true;
        r.askedAt = now;
    }
    return r.cached;
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
    Reachability& r = Current();
    r.override = reachable;
    r.haveCache = false;
}

bool NetworkReachability::SystemReports() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

}  // namespace vx
