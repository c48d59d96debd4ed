#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "engine/platform/MediationSdk.h"

namespace vx {

class SampleAdScreen;

/// The desktop's stand-in for the ad-mediation service. Each format becomes available a load
/// delay after it is asked for, if the fill rate lets it; showing one puts a sample ad on screen
/// (SampleAdScreen) with a countdown, after which the close button works. A rewarded video pays
/// out only when its countdown has run to the end. A rewarded video is fetched by itself when the
/// service starts and after each one shown. Times are real seconds: ads play on while the
/// game is paused.
class SimulatedAdNetwork final : public MediationSdk {
public:
    struct Settings {
        double loadDelaySeconds = 1.0;
        double fillRate = 1.0;  ///< share of loads that fill, 0..1
        float interstitialSeconds = 5.0f;
        float rewardedSeconds = 15.0f;
        uint32_t seed = 1;  ///< for the fill draws; kept apart from the game's own random numbers
    };

    explicit SimulatedAdNetwork(Settings settings);
    /// Uninstalls itself when it is the installed agent.
    ~SimulatedAdNetwork() override;

    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;
    AdFormat AdOnScreen() const override { return onScreen_; }
    bool BannerShown() const override;
    bool EndAdOnScreen(bool watched) override;

    /// Moves loads and the countdown on by `realSeconds`; the screen calls it every frame.
    void Tick(float realSeconds);
    /// The close button: ends the ad on screen once its countdown is over. False before that.
    bool PressClose();
    /// Seconds left on the countdown of the ad on screen (0 when none).
    float countdown() const { return countdown_; }
    const Settings& settings() const { return settings_; }

private:
    enum class Slot { Empty, Loading, Ready };
    struct Format {
        Slot slot = Slot::Empty;
        double left = 0;  // seconds until the load completes
    };

    void StartLoad(Format& f);
    bool Fills();
    /// The screen, built on first need in the current scene manager's surviving root.
    SampleAdScreen* Screen();
    /// Puts the loaded ad of `format` on screen with its countdown, using up `loaded`; false
    /// when none is ready, another ad is showing or there is no screen.
    bool OpenFullScreen(Format& loaded, AdFormat format, float seconds);
    void Close();

    Settings settings_;
    std::mt19937 random_;
    bool initPending_ = false;
    bool paused_ = false;
    Format banner_, interstitial_, rewarded_;
    bool bannerWanted_ = false;
    AdFormat onScreen_ = AdFormat::None;
    float countdown_ = 0;
    bool watched_ = false;
    SampleAdScreen* screen_ = nullptr;
    std::weak_ptr<void> screenLife_;
};

}  // namespace vx
