/*
 * Steers banner, interstitial and rewarded ads between the mediation service, the house ads and
 * the battle state. Awake registers one instance, and OnEnable subscribes it to the service's
 * events and to scene loads. Each scene load starts the service, whose init event begins the
 * house-ad check and loads an interstitial. Update drives the banner and the rewarded reloads from
 * the current level and advances the clock that paces ShowInterstitial. A rewarded request records
 * its purpose in rewardType, which the later reward and close events use to pay out through
 * BattleState.
 */
#include "game/ads/MediationAds.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/MediationSdk.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "game/ads/NewCustomAds.h"
#include "game/core/BattleState.h"
#include "game/core/HudPanels.h"
#include "game/core/LevelPosition.h"

namespace vx {

namespace {
const std::string HOUSE_ADS_KEY = "CustomAdsCheck";
const std::string HOUSE_ADS_ON = "True";

// Does nothing while there is no BattleState, so ad events may arrive outside a battle.
void SetCanUseRewardAd(bool value) {
    if (BattleState* battle = BattleState::Instante) battle->canUseRewardAd = value;
}
}  // namespace

MediationAds::MediationAds() {
    // PayOut schedules this method by name through Invoke, so the two strings must stay the same.
    RegisterMethod("UpdatePanel", [this] { UpdatePanel(); });
}

MediationAds::~MediationAds() {
    Unsubscribe();
    // A duplicate turned away in Awake never sets registered_, so destroying it leaves the live
    // Instance in place.
    if (registered_ && Instance == this) Instance = nullptr;
}

namespace {
// The answer of HouseAdsOn as of a version of the session's preference store (0: none yet):
// the first levels ask every frame, and only a write can change it.
struct HouseAdsAnswer {
    uint64_t version = 0;
    bool on = false;
};
}  // namespace

bool MediationAds::HouseAdsOn() {
    const PreferenceStore& prefs = PreferenceStore::Instance();
    HouseAdsAnswer& kept = SessionLocals::Current().Get<HouseAdsAnswer>();
    if (kept.version != prefs.version()) {
        // The match is exact and case-sensitive: a stored "true" leaves house ads off.
        kept.on = prefs.GetString(HOUSE_ADS_KEY) == HOUSE_ADS_ON;
        kept.version = prefs.version();
    }
    return kept.on;
}

bool MediationAds::FullScreenAdShowing() {
    if (MediationSdk::Agent().AdOnScreen() != AdFormat::None) return true;
    NewCustomAds* house = NewCustomAds::Instance;
    return house && house->interShown();
}

void MediationAds::Awake() {
    if (Instance != nullptr && Instance != this) {
        // A second controller (a scene that carries one again) stays out of the way.
        gameObject->SetActive(false);
        // Leaving before registered_ is set makes OnEnable skip every subscription for this
        // duplicate, so it cannot pay out a second time.
        return;
    }
    Instance = this;
    registered_ = true;
    if (SceneManager* scenes = SceneManager::Current()) scenes->DontDestroyOnLoad(gameObject);
}

void MediationAds::OnEnable() {
    if (!registered_) return;
    Subscribe(MediationSdk::Agent());
    // Dropped and added again, so that enabling the object twice leaves one pause listener.
    Application::pauseChanged().Unsubscribe(this);
    Application::pauseChanged().Subscribe(
        this, [](bool paused) { MediationSdk::Agent().OnApplicationPause(paused); });
    if (SceneManager* scenes = SceneManager::Current()) {
        scenes->sceneLoaded.Unsubscribe(this);
        scenes->sceneLoaded.Subscribe(this, [this](Scene&) { OnSceneLoaded(); });
    }
}

void MediationAds::OnDisable() {
    // The service's event listeners stay in place here; they go in Unsubscribe, called by the
    // destructor or by the next Subscribe.
    if (SceneManager* scenes = SceneManager::Current()) scenes->sceneLoaded.Unsubscribe(this);
}

void MediationAds::Subscribe(MediationSdk& sdk) {
    // Once per service: enabling the object again must not make every payout arrive twice.
    Unsubscribe();
    subscribedTo_ = &sdk;
    MediationEvents& e = sdk.events;
    e.initCompleted.Subscribe(this, [this] { OnInitCompleted(); });
    e.bannerLoaded.Subscribe(this, [] {});
    e.bannerLoadFailed.Subscribe(this, [](const std::string& error) { Log::Info(error); });
    e.bannerClicked.Subscribe(this, [] {});
    e.bannerScreenPresented.Subscribe(this, [] {});
    e.bannerScreenDismissed.Subscribe(this, [] {});
    e.bannerLeftApplication.Subscribe(this, [] {});
    e.interstitialReady.Subscribe(this, [this] { InterstitialAdReadyEvent(); });
    e.interstitialLoadFailed.Subscribe(this, [](const std::string& error) { Log::Info(error); });
    e.interstitialOpened.Subscribe(this, [] {});
    e.interstitialClicked.Subscribe(this, [] {});
    e.interstitialShowSucceeded.Subscribe(this, [] {});
    e.interstitialShowFailed.Subscribe(this, [](const std::string&) {});
    e.interstitialClosed.Subscribe(this, [this] { OnInterstitialClosed(); });
    e.rewardedOpened.Subscribe(this, [] {});
    e.rewardedClosed.Subscribe(this, [this] { OnRewardedClosed(); });
    e.rewardedAvailable.Subscribe(this, [] {});
    e.rewardedUnavailable.Subscribe(this, [] {});
    e.rewardedShowFailed.Subscribe(this, [](const std::string&) {});
    e.rewarded.Subscribe(this, [this] { OnRewarded(); });
    e.rewardedClicked.Subscribe(this, [] {});
}

void MediationAds::Unsubscribe() {
    if (!subscribedTo_) return;
    // The agent may have been swapped since (tests install a fresh one each time); only the one
    // we subscribed to is touched, and only while it is still the installed one.
    if (&MediationSdk::Agent() == subscribedTo_) {
        MediationEvents& e = subscribedTo_->events;
        e.initCompleted.Unsubscribe(this);
        e.bannerLoaded.Unsubscribe(this);
        e.bannerLoadFailed.Unsubscribe(this);
        e.bannerClicked.Unsubscribe(this);
        e.bannerScreenPresented.Unsubscribe(this);
        e.bannerScreenDismissed.Unsubscribe(this);
        e.bannerLeftApplication.Unsubscribe(this);
        e.interstitialReady.Unsubscribe(this);
        e.interstitialLoadFailed.Unsubscribe(this);
        e.interstitialOpened.Unsubscribe(this);
        e.interstitialClicked.Unsubscribe(this);
        e.interstitialShowSucceeded.Unsubscribe(this);
        e.interstitialShowFailed.Unsubscribe(this);
        e.interstitialClosed.Unsubscribe(this);
        e.rewardedOpened.Unsubscribe(this);
        e.rewardedClosed.Unsubscribe(this);
        e.rewardedAvailable.Unsubscribe(this);
        e.rewardedUnavailable.Unsubscribe(this);
        e.rewardedShowFailed.Unsubscribe(this);
        e.rewarded.Unsubscribe(this);
        e.rewardedClicked.Unsubscribe(this);
    }
    subscribedTo_ = nullptr;
}

void MediationAds::OnSceneLoaded() {
    MediationSdk& sdk = MediationSdk::Agent();
    // The service may have been replaced while no scene was loaded.
    if (&sdk != subscribedTo_) Subscribe(sdk);
    // Comes after the subscription above, so the init event of a replaced service finds its
    // listener.
    InitSdk();
}

void MediationAds::InitSdk() {
    MediationSdk& sdk = MediationSdk::Agent();
    sdk.ValidateIntegration();
    sdk.Init(appId);
}

void MediationAds::OnInitCompleted() {
    Log::Info("SDK INIT");
    if (NewCustomAds* house = NewCustomAds::Instance) house->StartCustomAdCheck();
    // Asks the mediation service even when house ads are on; the choice between the two is made in
    // ShowInterstitial.
    LoadInterstitial();
}

void MediationAds::Update() {
    // Advances before the level checks, so the pacing clock also runs in the loading scene and on
    // levels 0 and 1.
    time += Time::deltaTime();
    LevelPosition* level = LevelPosition::Instante;
    if (!level) return;  // the loading scene
    // Repeated on every frame of these levels: any banner is taken down and oneTime is set again,
    // so the next level above 1 requests a new one. The return also skips the rewarded reload
    // below.
    if (level->currentLevel == 0 || level->currentLevel == 1) {
        oneTime = true;
        DestroyBanner();
        isShowing = false;
        return;
    }
    // Requests the banner on the first frame of a level that allows it, not on each frame.
    if (oneTime) {
        LoadBanner();
        oneTime = false;
        isShowing = true;
    }
    if (HaveRewardAd()) {
        noAdTime = 0;
    } else {
        noAdTime += Time::deltaTime();
        // While no video is available this asks again about every 3 s. Clearing the timer first
        // keeps the requests apart; without it, one would go out on every frame after the third
        // second.
        if (noAdTime > REWARDED_RELOAD_SECONDS) {
            noAdTime = 0;
            LoadRewarded();
        }
    }
}

void MediationAds::LoadBanner() {
    if (HouseAdsOn()) {
        DestroyBanner();  // with house ads on, this hides the house banner
        if (NewCustomAds* house = NewCustomAds::Instance) house->ShowBanner();
    } else {
        MediationSdk::Agent().LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
        // Takes down a house banner shown while the preference was still on; DestroyBanner reaches
        // only the mediated one once house ads are off.
        if (NewCustomAds* house = NewCustomAds::Instance) house->HideBanner();
    }
}

void MediationAds::DestroyBanner() {
    if (HouseAdsOn()) {
        if (NewCustomAds* house = NewCustomAds::Instance) house->HideBanner();
    } else {
        MediationSdk::Agent().DestroyBanner();
    }
}

void MediationAds::LoadInterstitial() {
    MediationSdk::Agent().LoadInterstitial();
}

void MediationAds::ShowInterstitial(const std::string& placement) {
    // Counted before the pacing test, so refused requests show up in the count and the label too.
    ++interstitialRequests;
    lastInterstitial = placement;
    // At 29.9 s the request is dropped, at 30 s it goes on. The clock starts at 0, so the first 30
    // s after creation show no interstitial either.
    if (time < INTERSTITIAL_PACING_SECONDS) return;
    if (HouseAdsOn()) {
        // The house interstitial does not restart the pacing clock.
        if (NewCustomAds* house = NewCustomAds::Instance) house->ShowInterAD();
        return;
    }
    MediationSdk& sdk = MediationSdk::Agent();
    if (sdk.IsInterstitialReady()) {
        sdk.ShowInterstitial();
    } else {
        // This request shows nothing, it only gets an ad loaded for a later one. The pacing clock
        // is left alone, so the next request may show as soon as the ad is ready.
        LoadInterstitial();
        Log::Info("AD NOT READY");
    }
}

void MediationAds::OnInterstitialClosed() {
    // Restarted on closing rather than on showing, so the 30 s count from the moment the player is
    // back in the game.
    time = 0;
    LoadInterstitial();
}

void MediationAds::LoadRewarded() {
    MediationSdk::Agent().LoadRewardedVideo();
}

void MediationAds::ShowRewardedAd(const std::string& placement, AdRewardType type) {
    // This state is set before the service is asked, because the reward and close events read
    // rewardType and takeReward and raise the flag again. Set afterwards, it could overwrite what
    // an event raised during the show call had done.
    SetCanUseRewardAd(false);
    takeReward = false;
    rewardType = type;
    lastRewardedPlacement = placement;
    MediationSdk& sdk = MediationSdk::Agent();
    if (sdk.IsRewardedVideoAvailable()) {
        sdk.ShowRewardedVideo();
    } else {
        LoadRewarded();
        Log::Info("AD NOT AVAILABLE");
        // Unless a video is still playing, nothing would ever clear the flag again: the shop,
        // the wheel and the bonus offer would refuse every later video until another one ended.
        if (sdk.AdOnScreen() != AdFormat::Rewarded) SetCanUseRewardAd(true);
    }
}

bool MediationAds::HaveRewardAd() {
    return MediationSdk::Agent().IsRewardedVideoAvailable();
}

void MediationAds::OnRewarded() {
    SetCanUseRewardAd(true);
    // The event carries no purpose of its own; the one kept by the latest ShowRewardedAd decides
    // the payout.
    PayOut(rewardType);
}

void MediationAds::OnRewardedClosed() {
    SetCanUseRewardAd(true);
    // PayOut sets takeReward for MoneyWheel alone. A wheel video that has paid therefore skips
    // this on closing, while for the other types PayNoAdReward is called on each close.
    if (!takeReward) PayNothing(rewardType);
}

void MediationAds::PayOut(AdRewardType type) {
    // The wheel's video counts as paid for the close that follows; every reward itself is the
    // game's to hand out.
    if (type == AdRewardType::MoneyWheel) takeReward = true;
    if (BattleState* battle = BattleState::Instante) battle->PayAdReward(type);
    // Runs the method registered in the constructor half a second later, so the gold counter is
    // refreshed after the payout.
    if (type == AdRewardType::AddCoins) Invoke("UpdatePanel", 0.5f);
}

void MediationAds::PayNothing(AdRewardType type) {
    if (BattleState* battle = BattleState::Instante) battle->PayNoAdReward(type);
}

void MediationAds::UpdatePanel() {
    BattleState* battle = BattleState::Instante;
    // The battle may have ended in the half second since the payout.
    if (!battle) return;
    battle->wallet.ShowGold();
    HudPanels* hud = HudPanels::Instante;
    if (hud && hud->moneyText) hud->moneyText->text = std::to_string(battle->wallet.Visible());
}

}  // namespace vx
