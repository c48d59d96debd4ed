#include "game/ads/NewCustomAds.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Utf8.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/platform/AddressOpener.h"
#include "engine/render/PictureStore.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/MediationAds.h"
#include "game/services/ShareNotice.h"

namespace vx {

namespace {
// What the player is told when a link of an ad (its page, its privacy policy) cannot open.
constexpr const char* NO_LINK = "Link not available";
}  // namespace

namespace {
const std::string HOUSE_ADS_KEY = "CustomAdsCheck";

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0;;) {
        const size_t hit = text.find(from, at);
        out.append(text.substr(at, hit == std::string_view::npos ? std::string_view::npos : hit - at));
        if (hit == std::string_view::npos) return out;
        out.append(to);
        at = hit + from.size();
    }
}

// The object a picture's failure hides: the picture's parent.
GameObject* PictureParent(const Image* img) {
    Transform* parent = img ? img->transform->parent() : nullptr;
    return parent ? parent->gameObject : nullptr;
}
}  // namespace

NewCustomAds::NewCustomAds() {
    RegisterMethod("EnableCloseBtn", [this] { EnableCloseBtn(); });
}

NewCustomAds::~NewCustomAds() {
    if (registered_ && Instance == this) Instance = nullptr;
}

void NewCustomAds::Start() {
    if (Instance != nullptr && Instance != this) {
        gameObject->SetActive(false);  // a second controller stays out of the way
        return;
    }
    Instance = this;
    registered_ = true;
    if (SceneManager* scenes = SceneManager::Current(); scenes && !transform->parent())
        scenes->DontDestroyOnLoad(gameObject);
    SetActiveIfPresent(interObject, false);
    AudioDevice::SetMasterVolume(1);
    // The decision is made afresh each run: until this run's check answers, mediated ads.
    PreferenceStore& prefs = PreferenceStore::Instance();
    if (prefs.HasKey(HOUSE_ADS_KEY)) prefs.DeleteKey(HOUSE_ADS_KEY);
}

void NewCustomAds::StartCustomAdCheck() {
    if (isActiveAndEnabled()) StartCoroutine(CustomAdCheck());
}

void NewCustomAds::LoadCustomADS() {
    StartCustomAdCheck();
}

Routine NewCustomAds::CustomAdCheck() {
    // Without a server set, house ads stay off, as after a failed check.
    if (baseUrl.empty()) co_return;
    std::shared_ptr<HttpRequest> request = HttpClient::Instance().Get(baseUrl + AD_CHECK_PATH);
    while (!request->isDone()) co_await NextFrame{};
    if (request->result() != HttpResult::Success) {
        Log::Info(request->error());
        co_return;
    }
    if (request->text().size() > MAX_ANSWER_BYTES) {
        Log::Warning("House ads: the ad check answer is too large, ignored");
        co_return;
    }
    // The server may send its quotes as HTML entities inside a percent-encoded body.
    const std::string text = ReplaceAll(UrlUnescape(request->text()), "&quot;", "\"");
    request.reset();
    // The answer may be up to MAX_ANSWER_BYTES and comes on every check: its start is enough.
    Log::Info(Excerpt(text));
    std::string error;
    std::optional<CustomAdsCheck> check = ParseCustomAdsCheck(text, error);
    if (!check) {
        Log::Warning("House ads: " + error);
        co_return;
    }
    if (check->status != 200) co_return;
    PreferenceStore::Instance().SetString(HOUSE_ADS_KEY, check->customAds ? "True" : "False");
    StartCoroutine(LoadCustomAds());
}

Routine NewCustomAds::LoadCustomAds() {
    std::shared_ptr<HttpRequest> request = HttpClient::Instance().Get(baseUrl + AD_LIST_PATH);
    while (!request->isDone()) co_await NextFrame{};
    if (request->result() != HttpResult::Success) {
        Log::Info(request->error());
        co_return;
    }
    if (request->text().size() > MAX_ANSWER_BYTES) {
        Log::Warning("House ads: the ad list is too large, ignored");
        co_return;
    }
    std::string error;
    std::vector<std::string> warnings;
    std::optional<ADsData> list = ParseADsData(request->text(), error, warnings);
    request.reset();
    for (const std::string& w : warnings) Log::Warning("House ads: " + w);
    if (!list) {
        // A broken list leaves whatever list (and pictures) the game already had.
        Log::Warning("House ads: " + error);
        co_return;
    }
    adsData = std::move(list);
    Log::Info("CUSTOM ADS Downloaded");
    if (adsData->status != 200) co_return;
    if (MediationAds::HouseAdsOn()) {
        ShowBanner();
    } else if (MediationAds* ads = MediationAds::Instance) {
        ads->LoadBanner();
    }
    LoadInterAD();
}

void NewCustomAds::Bind(Button* button, std::string url) {
    if (!button) return;
    button->RemoveAllListeners();
    // The opener takes web addresses only; anything else from the server is logged and ignored.
    button->AddListener([url = std::move(url)] {
        if (!AddressOpener::OpenURL(url)) ShareNotice::Post(NO_LINK);
    });
}

void NewCustomAds::ShowBanner() {
    // No list yet, or no banner campaigns: nothing is shown and no rotation starts.
    if (!adsData || adsData->bannerAds.empty() || !bannerImg) return;
    const int n = static_cast<int>(adsData->bannerAds.size());
    const BannerAd& ad = adsData->bannerAds[static_cast<size_t>(Random::Range(0, n))];
    StartBannerRoutine(LoadImageFromURL(ad.imageUrl, bannerImg, isBannerLoaded));
    // The tap opens the campaign whose picture was asked for here, arrived or not.
    Bind(bannerImg->gameObject->GetComponent<Button>(), ad.clickUrl);
    if (bannerAdPolicyBtn) {
        bannerAdPolicyBtn->RemoveAllListeners();
        bannerAdPolicyBtn->AddListener([this] { OpenPolicy(); });
    }
    SetActiveIfPresent(bannerObject, true);
    StartBannerRoutine(RefreshBanner());
}

void NewCustomAds::StartBannerRoutine(Routine routine) {
    Scheduler* scheduler = Scheduler::Current();
    // Forget the handles of routines that have ended, so the list stays short.
    std::erase_if(bannerRoutines_,
                  [scheduler](Coroutine c) { return !scheduler || !scheduler->IsRunning(c); });
    const Coroutine started = StartCoroutine(std::move(routine));
    if (started) bannerRoutines_.push_back(started);
}

void NewCustomAds::StopBannerRoutines() {
    std::vector<Coroutine> routines;
    routines.swap(bannerRoutines_);
    for (Coroutine c : routines) StopCoroutine(c);
}

Routine NewCustomAds::RefreshBanner() {
    if (count != BANNER_CHANGES_PER_RESET) {
        co_await WaitForSeconds{static_cast<float>(Random::Range(5, 10))};
        count += 1;
        Log::Info(std::to_string(count));
        ShowBanner();
    } else {
        // Every tenth change also clears any duplicate rotation started by repeated shows (the
        // list download and the ad check are left alone).
        count = 0;
        StopBannerRoutines();
        ShowBanner();
    }
}

void NewCustomAds::HideBanner() {
    SetActiveIfPresent(bannerObject, false);
    StopBannerRoutines();
}

Routine NewCustomAds::LoadImageFromURL(std::string url, Image* img, bool isLoaded) {
    (void)isLoaded;
    if (!img) co_return;
    if (!AddressOpener::IsWebAddress(url)) {
        Log::Warning("House ads: not fetching a picture that is not an http or https address: " + url);
        co_return;
    }
    // A banner's campaign comes round every few seconds: a picture refused once stays refused.
    if (refusedPictures_.count(url)) co_return;
    std::shared_ptr<HttpRequest> request = HttpClient::Instance().Get(url);
    while (!request->isDone()) co_await NextFrame{};
    if (request->result() != HttpResult::Success) {
        Log::Error(request->error());
        SetActiveIfPresent(PictureParent(img), false);
        co_return;
    }
    if (request->text().size() > MAX_PICTURE_BYTES) {
        Log::Warning("House ads: the picture is too large, ignored: " + url);
        refusedPictures_.insert(url);
        co_return;
    }
    std::string error;
    std::shared_ptr<const Picture> picture = PictureStore::Decode(request->bytes(), error);
    request.reset();
    if (!picture) {
        Log::Warning("House ads: " + error + ": " + url + " (not fetched again this run)");
        refusedPictures_.insert(url);
        co_return;
    }
    img->sprite = PictureStore::Put(img->gameObject->name, std::move(picture));
    img->preserveAspect = true;
    // A picture that arrives after an earlier failure brings its frame back.
    if (GameObject* parent = PictureParent(img); parent && parent != bannerObject) parent->SetActive(true);
    Log::Info("Image Downloaded");
}

void NewCustomAds::LoadInterAD() {
    // With no list or no interstitial campaigns there is nothing to pick.
    if (!adsData || adsData->interAds.empty() || !interAdImg) {
        Log::Warning("House ads: no interstitial campaign to load");
        return;
    }
    const int n = static_cast<int>(adsData->interAds.size());
    const InterAd& ad = adsData->interAds[static_cast<size_t>(Random::Range(0, n))];
    StartCoroutine(LoadImageFromURL(ad.imageUrl, interAdImg, isInterLoaded));
    Bind(interAdImg->gameObject->GetComponent<Button>(), ad.clickUrl);
    if (interAdPolicyBtn) {
        interAdPolicyBtn->RemoveAllListeners();
        interAdPolicyBtn->AddListener([this] { OpenPolicy(); });
    }
}

void NewCustomAds::ShowInterAD() {
    AudioDevice::SetMasterVolume(0);
    if (interCloseBtn) SetActiveIfPresent(interCloseBtn->gameObject, false);
    SetActiveIfPresent(interObject, true);
    // A picture whose download failed or never came is asked for again, so this one does not
    // stay blank.
    if (interAdImg && interAdImg->sprite == loadingAdImage && adsData && !adsData->interAds.empty())
        LoadInterAD();
    if (closeDelay_) StopCoroutine(closeDelay_);
    closeDelay_ = StartCoroutine(CloseButtonDelay());
}

Routine NewCustomAds::CloseButtonDelay() {
    co_await WaitForSecondsRealtime{CLOSE_BUTTON_DELAY};
    CallMethod("EnableCloseBtn");
}

void NewCustomAds::EnableCloseBtn() {
    if (interCloseBtn) SetActiveIfPresent(interCloseBtn->gameObject, true);
}

void NewCustomAds::CloseInterAD() {
    AudioDevice::SetMasterVolume(1);
    SetActiveIfPresent(interObject, false);
    if (interAdImg) interAdImg->sprite = loadingAdImage;
    LoadInterAD();
}

void NewCustomAds::OpenPolicy() {
    if (adsData && !AddressOpener::OpenURL(adsData->ppLink)) ShareNotice::Post(NO_LINK);
}

bool NewCustomAds::bannerShown() const {
    return bannerObject && bannerObject->activeInHierarchy();
}

bool NewCustomAds::interShown() const {
    return interObject && interObject->activeInHierarchy();
}

}  // namespace vx
