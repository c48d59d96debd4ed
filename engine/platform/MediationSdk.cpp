#include "engine/platform/MediationSdk.h"

#include "engine/core/SessionLocals.h"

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

struct Installed {
    MediationSdk* agent = nullptr;
};

}  // namespace

MediationSdk& MediationSdk::Agent() {
    static NoMediationSdk none;  // stateless
    MediationSdk* agent = SessionLocals::Current().Get<Installed>().agent;
    return agent ? *agent : none;
}

void MediationSdk::SetAgent(MediationSdk* sdk) {
    SessionLocals::Current().Get<Installed>().agent = sdk;
}

}  // namespace vx
