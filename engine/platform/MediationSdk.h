#pragma once
#include <string>

#include "engine/scene/Broadcast.h"

namespace vx {

enum class BannerSize { Standard };
enum class AdFormat { None, Interstitial, Rewarded };
enum class BannerPosition { Bottom, Top };

/// The events an ad-mediation service reports. All arrive on the main thread, from the frame loop
/// or from inside the call that caused them. Error events carry the service's error text.
struct MediationEvents {
    Broadcast<> initCompleted;

    Broadcast<> bannerLoaded;
    Broadcast<const std::string&> bannerLoadFailed;
    Broadcast<> bannerClicked;
    Broadcast<> bannerScreenPresented;
    Broadcast<> bannerScreenDismissed;
    Broadcast<> bannerLeftApplication;

    Broadcast<> interstitialReady;
    Broadcast<const std::string&> interstitialLoadFailed;
    Broadcast<> interstitialOpened;
    Broadcast<> interstitialClicked;
    Broadcast<> interstitialShowSucceeded;
    Broadcast<const std::string&> interstitialShowFailed;
    Broadcast<> interstitialClosed;

    Broadcast<> rewardedOpened;
    /// The video ended, whether it paid out or not.
    Broadcast<> rewardedClosed;
    Broadcast<> rewardedAvailable;
    Broadcast<> rewardedUnavailable;
    Broadcast<const std::string&> rewardedShowFailed;
    /// The video was watched to the end and pays out; comes before rewardedClosed.
    Broadcast<> rewarded;
    Broadcast<> rewardedClicked;
};

/// The ad-mediation service: banner, interstitial and rewarded video, behind one agent object.
/// The desktop has no real service: the program installs a simulated network, tests a double.
/// Without any installed agent nothing ever loads.
class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    /// Checks that the service is wired into the app, reporting problems in the log.
    virtual void ValidateIntegration() = 0;
    /// Starts the service with the app's key; reports initCompleted when done.
    virtual void Init(const std::string& appKey) = 0;

    /// Asks for a banner at `position`; it is shown as soon as it has loaded.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    /// Takes the banner off screen and forgets it (and a load in flight).
    virtual void DestroyBanner() = 0;

    /// Starts loading an interstitial; the events report when it is ready or failed.
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    /// Puts the loaded interstitial on screen, using it up; without one the show fails (event).
    virtual void ShowInterstitial() = 0;

    /// Starts loading a rewarded video; the events report its availability.
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    /// Puts the loaded rewarded video on screen, using it up; the events say whether it paid
    /// out. Without one the show fails (event).
    virtual void ShowRewardedVideo() = 0;

    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) = 0;

    /// The full-screen ad the service has on screen now, if any.
    virtual AdFormat AdOnScreen() const { return AdFormat::None; }
    /// A banner is loaded and on screen.
    virtual bool BannerShown() const { return false; }
    /// Ends the full-screen ad on screen, as watched to the end (`watched`) or closed early.
    /// False when there is none or the service cannot be driven from outside.
    virtual bool EndAdOnScreen(bool watched) {
        (void)watched;
        return false;
    }

    MediationEvents events;

    /// The installed agent, or one that never has an ad when none is installed.
    static MediationSdk& Agent();
    /// Installs `sdk` (not owned; null uninstalls). The caller keeps it alive while installed.
    static void SetAgent(MediationSdk* sdk);
};

}  // namespace vx
