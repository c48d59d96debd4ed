#pragma once
#include <string>

#include "game/core/Types.h"

namespace vx {

/// The ad controller's entry points that the battle uses: interstitials after fights and
/// rewarded videos by purpose. It keeps its own static instance across scenes.
class MediationAds {
public:
    static MediationAds& Instance();

    /// Asks for an interstitial with this placement; paced (at most one per 30 s).
    void ShowInterstitial(const std::string& placement);
    /// Asks for a rewarded video for `purpose`.
    void ShowRewardedAd(const std::string& placement, AdRewardType purpose);

    std::string lastInterstitial;  // placement of the last interstitial asked for
    int interstitialRequests = 0;
    double lastInterstitialTime = -1e9;
};

}  // namespace vx
