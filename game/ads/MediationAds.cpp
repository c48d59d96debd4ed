#include "game/ads/MediationAds.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vx {

namespace {
constexpr double INTERSTITIAL_PACING_SECONDS = 30.0;
}

MediationAds& MediationAds::Instance() {
    // Survives scene changes: the ad controller is not part of any scene.
    static MediationAds instance;
    return instance;
}

void MediationAds::ShowInterstitial(const std::string& placement) {
    const double now = Time::realtimeSinceStartup;
    if (now - lastInterstitialTime < INTERSTITIAL_PACING_SECONDS) return;
    lastInterstitialTime = now;
    lastInterstitial = placement;
    interstitialRequests += 1;
    // No ad network on this machine: the request is recorded and logged, nothing is shown.
    Log::Info("Interstitial: " + placement);
}

void MediationAds::ShowRewardedAd(const std::string& placement, AdRewardType purpose) {
    // No ad network yet, so no rewarded video is ever ready and nothing is paid.
    (void)placement;
    (void)purpose;
    Log::Info("AD NOT READY");
}

}  // namespace vx
