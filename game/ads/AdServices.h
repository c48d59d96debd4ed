#pragma once
#include <memory>

#include "engine/platform/SimulatedAdNetwork.h"
#include "game/core/GameSettings.h"

namespace vx {

/// Installs the desktop's ad services as the settings say: the simulated ad network as the
/// mediation agent (load delay and fill rate from the settings) and the network reachability
/// (`networkReachable`: unset asks the system). The caller keeps the network alive while the
/// game runs; destroying it uninstalls it.
std::unique_ptr<SimulatedAdNetwork> InstallDesktopAdServices(const GameSettings& settings, uint32_t seed);

}  // namespace vx
