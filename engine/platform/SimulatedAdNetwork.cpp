/*
 * Imitates an ad service on a clock: load calls only mark a format's slot as loading, and Tick,
 * driven by the sample screen, makes it ready or empties it and sends the events. Showing an ad
 * empties its slot and starts the countdown that both full-screen formats share, so one ad can be
 * up at a time. Tick pays the reward when the countdown reaches zero; the close button and
 * EndAdOnScreen both finish in Close, which sends the closing event.
 */
#include "engine/platform/SimulatedAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/SampleAdScreen.h"
#include "engine/scene/SceneManager.h"

namespace vx {

SimulatedAdNetwork::SimulatedAdNetwork(Settings settings) : settings_(settings), random_(settings.seed) {
    // Out-of-range settings are pulled in: a fill rate of 1.7 becomes 1, a delay of -3 becomes 0.
    settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
    settings_.loadDelaySeconds = std::max(0.0, settings_.loadDelaySeconds);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (&MediationSdk::Agent() == this) MediationSdk::SetAgent(nullptr);
    // The callbacks capture `this`, so a screen that outlives this object must lose them. The life
    // token tells whether the raw pointer still leads to a screen.
    if (SampleAdScreen* screen = screenLife_.expired() ? nullptr : screen_) {
        screen->tick = nullptr;
        screen->closePressed = nullptr;
    }
}

// Builds a new screen once the old one's life token has expired, attaching the callbacks again and
// putting back a banner that is already loaded. Null when there is no scene manager.
SampleAdScreen* SimulatedAdNetwork::Screen() {
    if (screen_ && !screenLife_.expired()) return screen_;
    screen_ = nullptr;
    SceneManager* scenes = SceneManager::Current();
    if (!scenes) return nullptr;
    screen_ = SampleAdScreen::Build(*scenes);
    screenLife_ = screen_->LifeToken();
    screen_->tick = [this](float seconds) { Tick(seconds); };
    screen_->closePressed = [this] { PressClose(); };
    // A fresh screen (a new game in the same process) starts with nothing on it.
    onScreen_ = AdFormat::None;
    screen_->SetBannerShown(banner_.slot == Slot::Ready && bannerWanted_);
    return screen_;
}

void SimulatedAdNetwork::ValidateIntegration() {
    // Nothing to check: the simulation is built into the game.
}

void SimulatedAdNetwork::Init(const std::string& appKey) {
    (void)appKey;  // any key is accepted; there is no account behind the simulation
    Screen();
    // The first unpaused Tick announces completion, so handlers added after Init returns still
    // hear it.
    initPending_ = true;
    // Like mediation services commonly do, a rewarded video is fetched as soon as the service
    // starts and again after each one shown, so a video is usually at hand when asked for.
    StartLoad(rewarded_);
}

// Rates of 0 and 1 answer without using up a random draw. At 0.25, a draw of 0.1 fills and one of
// 0.6 does not.
bool SimulatedAdNetwork::Fills() {
    if (settings_.fillRate >= 1.0) return true;
    if (settings_.fillRate <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fillRate;
}

void SimulatedAdNetwork::StartLoad(Format& f) {
    if (f.slot != Slot::Empty) return;  // already loading or loaded
    Screen();
    f.slot = Slot::Loading;
    // Even with a delay of 0 the load finishes in Tick, not inside the call that asked for it.
    f.left = settings_.loadDelaySeconds;
}

void SimulatedAdNetwork::LoadBanner(BannerSize, BannerPosition) {
    bannerWanted_ = true;
    if (banner_.slot == Slot::Ready) {
        if (SampleAdScreen* s = Screen()) s->SetBannerShown(true);
        return;
    }
    StartLoad(banner_);
}

void SimulatedAdNetwork::DestroyBanner() {
    // Called every frame on the first levels of a chapter: cheap when there is nothing to do.
    if (!bannerWanted_ && banner_.slot == Slot::Empty) return;
    bannerWanted_ = false;
    // A load still under way is dropped too, without an event; the next LoadBanner waits the full
    // delay again.
    banner_ = {};
    if (screen_ && !screenLife_.expired()) screen_->SetBannerShown(false);
}

bool SimulatedAdNetwork::BannerShown() const {
    return screen_ && !screenLife_.expired() && screen_->bannerShown();
}

bool SimulatedAdNetwork::OpenFullScreen(Format& loaded, AdFormat format, float seconds) {
    // Fetched before the test: building a fresh screen clears onScreen_, so an ad from a lost
    // screen does not block this one.
    SampleAdScreen* screen = Screen();
    if (loaded.slot != Slot::Ready || onScreen_ != AdFormat::None || !screen) return false;
    loaded = {};
    onScreen_ = format;
    countdown_ = seconds;
    watched_ = false;
    screen->ShowFullScreen(format);
    screen->SetCountdown(countdown_);
    return true;
}

void SimulatedAdNetwork::LoadInterstitial() {
    StartLoad(interstitial_);
}

bool SimulatedAdNetwork::IsInterstitialReady() {
    return interstitial_.slot == Slot::Ready;
}

void SimulatedAdNetwork::ShowInterstitial() {
    if (!OpenFullScreen(interstitial_, AdFormat::Interstitial, settings_.interstitialSeconds)) {
        events.interstitialShowFailed.Invoke("No interstitial ready");
        return;
    }
    events.interstitialOpened.Invoke();
    events.interstitialShowSucceeded.Invoke();
}

void SimulatedAdNetwork::LoadRewardedVideo() {
    StartLoad(rewarded_);
}

bool SimulatedAdNetwork::IsRewardedVideoAvailable() {
    return rewarded_.slot == Slot::Ready;
}

void SimulatedAdNetwork::ShowRewardedVideo() {
    if (!OpenFullScreen(rewarded_, AdFormat::Rewarded, settings_.rewardedSeconds)) {
        events.rewardedShowFailed.Invoke("No rewarded video ready");
        return;
    }
    events.rewardedOpened.Invoke();
    events.rewardedUnavailable.Invoke();  // the one loaded video is used up
}

void SimulatedAdNetwork::OnApplicationPause(bool paused) {
    paused_ = paused;
}

void SimulatedAdNetwork::Tick(float realSeconds) {
    if (paused_) return;
    if (initPending_) {
        initPending_ = false;
        events.initCompleted.Invoke();
    }
    // True in the Tick that uses up the delay; the slot then leaves Loading, so one load reports
    // once. With 1.0 s to go and steps of 0.4 s, that is the third Tick.
    auto advance = [&](Format& f) {
        if (f.slot != Slot::Loading) return false;
        f.left -= realSeconds;
        return f.left <= 0;
    };
    if (advance(banner_)) {
        if (Fills()) {
            banner_.slot = Slot::Ready;
            if (bannerWanted_ && Screen()) screen_->SetBannerShown(true);
            events.bannerLoaded.Invoke();
        } else {
            banner_ = {};
            events.bannerLoadFailed.Invoke("Banner: no fill");
        }
    }
    if (advance(interstitial_)) {
        if (Fills()) {
            interstitial_.slot = Slot::Ready;
            events.interstitialReady.Invoke();
        } else {
            interstitial_ = {};
            events.interstitialLoadFailed.Invoke("Interstitial: no fill");
        }
    }
    if (advance(rewarded_)) {
        if (Fills()) {
            rewarded_.slot = Slot::Ready;
            events.rewardedAvailable.Invoke();
        } else {
            rewarded_ = {};
            events.rewardedUnavailable.Invoke();
        }
    }
    if (onScreen_ != AdFormat::None && countdown_ > 0) {
        // Clamped to exactly 0, which the test below relies on: 0.1 s left and a 0.25 s step give
        // 0, not -0.15.
        countdown_ = std::max(0.0f, countdown_ - realSeconds);
        if (Screen()) screen_->SetCountdown(countdown_);
        if (countdown_ == 0 && onScreen_ == AdFormat::Rewarded && !watched_) {
            watched_ = true;
            events.rewarded.Invoke();
        }
    }
}

bool SimulatedAdNetwork::PressClose() {
    if (onScreen_ == AdFormat::None || countdown_ > 0) return false;
    Close();
    return true;
}

// Ends the ad without waiting for the countdown. With `watched` a rewarded video pays first,
// unless Tick has already paid it, which watched_ remembers.
bool SimulatedAdNetwork::EndAdOnScreen(bool watched) {
    if (onScreen_ == AdFormat::None) return false;
    if (watched) {
        countdown_ = 0;
        if (onScreen_ == AdFormat::Rewarded && !watched_) {
            watched_ = true;
            events.rewarded.Invoke();
        }
    }
    Close();
    return true;
}

void SimulatedAdNetwork::Close() {
    // The ad is cleared before the closing events go out, so a handler can open another one
    // straight away.
    const AdFormat closing = onScreen_;
    onScreen_ = AdFormat::None;
    countdown_ = 0;
    if (Screen()) screen_->HideFullScreen();
    if (closing == AdFormat::Rewarded) {
        // Started before the event, so a handler that calls LoadRewardedVideo finds the slot
        // loading and changes nothing.
        StartLoad(rewarded_);
        events.rewardedClosed.Invoke();
    } else if (closing == AdFormat::Interstitial) {
        events.interstitialClosed.Invoke();
    }
}

}  // namespace vx
