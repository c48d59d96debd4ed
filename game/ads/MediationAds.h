#pragma once
#include <string>

#include "engine/core/SessionLocals.h"
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace vx {

class MediationSdk;
class Scene;

/// The game's single controller for mediated ads: the bottom banner (never on the first two
/// levels of a chapter), interstitials paced at one per 30 s of game time, and rewarded videos
/// whose payout goes to whoever asked, by purpose. With house ads switched on (preference
/// "CustomAdsCheck" = "True") banner and interstitial come from NewCustomAds instead.
/// Its object survives scene changes; the first one created is the live one.
class MediationAds : public Behaviour {
public:
    static constexpr float INTERSTITIAL_PACING_SECONDS = 30.0f;
    static constexpr float REWARDED_RELOAD_SECONDS = 3.0f;

    std::string appId;  // the service's app key (a setting)
    /// The current session's registered instance, or null.
    static inline SessionPointer<MediationAds> Instance;
    bool oneTime = true;      // the banner still has to be requested once the level allows it
    bool isShowing = false;   // a banner was requested and not destroyed since
    bool takeReward = false;  // the current rewarded video paid out for the wheel
    AdRewardType rewardType = AdRewardType::MoneyWheel;
    float noAdTime = 0;  // game seconds without an available rewarded video
    float time = 0;      // game seconds since creation or the last mediated interstitial

    // Calls and placements seen, for the log and the state dump; they change nothing.
    int interstitialRequests = 0;
    std::string lastInterstitial;
    std::string lastRewardedPlacement;

    MediationAds();
    ~MediationAds() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Validates the service and starts it with `appId`. Done on every scene load.
    void InitSdk();
    /// Shows the bottom banner (mediated, or the house banner with house ads on).
    void LoadBanner();
    void DestroyBanner();
    void LoadInterstitial();
    void InterstitialAdReadyEvent() {}
    /// Shows an interstitial unless one was shown within 30 s of game time. `placement` labels
    /// the request ("Win_Level", "Lose_Level") and is not passed to the service.
    void ShowInterstitial(const std::string& placement);
    void LoadRewarded();
    /// Starts a rewarded video for `rewardType`; its payout is dispatched to the asker by purpose.
    void ShowRewardedAd(const std::string& placement, AdRewardType rewardType);
    /// The service has a rewarded video ready to show.
    bool HaveRewardAd();

    /// True when house ads replace the mediated banner and interstitial in this run.
    static bool HouseAdsOn();
    /// A full-screen ad (the service's or the house interstitial) covers the game.
    static bool FullScreenAdShowing();

private:
    void OnSceneLoaded();
    void OnInitCompleted();
    void OnInterstitialClosed();
    void OnRewarded();
    void OnRewardedClosed();
    void PayOut(AdRewardType type);
    void PayNothing(AdRewardType type);
    void UpdatePanel();
    void Subscribe(MediationSdk& sdk);
    void Unsubscribe();

    MediationSdk* subscribedTo_ = nullptr;
    bool registered_ = false;
};

}  // namespace vx
