#pragma once
#include "engine/scene/Scene.h"

namespace vx {

class MediationAds;
class NewCustomAds;

/// The ad controllers and the house ads' own screen parts, on one root object ("Ads") that
/// survives scene changes: the mediation controller, the reward test, the house-ad controller
/// with its bottom banner strip and its full-screen interstitial (picture, close and policy
/// buttons). Settings come from the game's environment.
struct AdsObjects {
    GameObject* root = nullptr;
    MediationAds* mediation = nullptr;
    NewCustomAds* house = nullptr;
};
AdsObjects BuildAds(Scene& scene);

}  // namespace vx
