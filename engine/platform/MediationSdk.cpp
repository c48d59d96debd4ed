#include "engine/platform/MediationSdk.h"

namespace vx {
namespace {

// Stands in while no service is installed: it never starts and never has an ad, so the game
// simply runs without ads.
class NoMediationSdk final : public MediationSdk {
public:
    void ValidateIntegration() override {}
    void Init(const std::string&) override {}
    void LoadBanner(BannerSize, BannerPosition) override {}
    void DestroyBanner() override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    void LoadRewardedVideo() override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override {}
    void OnApplicationPause(bool) override {}
};

MediationSdk* g_agent = nullptr;

}  // namespace

MediationSdk& MediationSdk::Agent() {
    static NoMediationSdk none;
    return g_agent ? *g_agent : none;
}

void MediationSdk::SetAgent(MediationSdk* sdk) {
    g_agent = sdk;
}

}  // namespace vx
