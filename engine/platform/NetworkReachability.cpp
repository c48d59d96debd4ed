#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>

namespace vx {
namespace {
std::optional<bool> g_override;
bool g_cached = false;
bool g_haveCache = false;
std::chrono::steady_clock::time_point g_askedAt;
// Interfaces come and go rarely; asking the system (which allocates) every frame would not do.
constexpr auto RECHECK = std::chrono::seconds(5);
}  // namespace

bool NetworkReachability::IsReachable() {
    if (g_override) return *g_override;
    const auto now = std::chrono::steady_clock::now();
    if (!g_haveCache || now - g_askedAt >= RECHECK) {
        g_cached = SystemReports();
        g_haveCache = true;
        g_askedAt = now;
    }
    return g_cached;
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
    g_override = reachable;
    g_haveCache = false;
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
