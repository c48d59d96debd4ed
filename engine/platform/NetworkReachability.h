#pragma once
#include <optional>

namespace vx {

/// Whether the device has a network: on the desktop, some interface other than loopback is up.
/// A setting can fix the answer (true or false) for machines and tests without a network.
class NetworkReachability {
public:
    /// True when a network is reachable now. Cheap enough to ask every frame: the system is
    /// asked at most once every few seconds of real time.
    static bool IsReachable();
    /// Fixes the answer (nullopt: ask the system again).
    static void SetOverride(std::optional<bool> reachable);
    /// Asks the system at once: an interface other than loopback is up and running.
    static bool SystemReports();
};

}  // namespace vx
