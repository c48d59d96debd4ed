/*
 * Puts the simulated ad network and the reachability override in place from the game settings.
 */
#include "game/ads/AdServices.h"

#include "engine/platform/NetworkReachability.h"

namespace vx {
std::unique_ptr<SimulatedAdNetwork> InstallDesktopAdServices(const GameSettings& settings, uint32_t seed) {
    SimulatedAdNetwork::Settings ads;
    ads.loadDelaySeconds = static_cast<double>(settings.adLoadDelayMs) / 1000.0;
    ads.fillRate = settings.adFillRate;
    ads.seed = seed;
    auto network = std::make_unique<SimulatedAdNetwork>(ads);
    // The agent is given a bare pointer; ownership leaves with the return value.
    MediationSdk::SetAgent(network.get());
    NetworkReachability::SetOverride(settings.networkReachable);
    return network;
}

}  // namespace vx
