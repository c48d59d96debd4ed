#pragma once
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SessionLocals.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/ads/HouseAdRecords.h"

namespace vx {

class Button;
class Image;

/// The maker's own ads: on each start of the ad service it asks the house-ad server whether
/// house ads are on for this run (preference "CustomAdsCheck"), fetches the campaign list, and
/// then shows a rotating house banner and a full-screen house interstitial in place of the
/// mediated ones. Its object survives scene changes; the first one started is the live one.
class NewCustomAds : public Behaviour {
public:
    static constexpr const char* AD_CHECK_PATH = "/api/v1/adCheck?appName=vantrix";
    static constexpr const char* AD_LIST_PATH = "/api/v1/customAds?appName=vantrix";
    /// Answers and pictures larger than these are refused.
    static constexpr size_t MAX_ANSWER_BYTES = 256 * 1024;
    static constexpr size_t MAX_PICTURE_BYTES = 2 * 1024 * 1024;
    /// Real seconds before the interstitial's close button appears. Real time, not game time:
    /// a skill offer that pauses the game under the interstitial must not keep it shut.
    static constexpr float CLOSE_BUTTON_DELAY = 5.0f;
    static constexpr int BANNER_CHANGES_PER_RESET = 10;

    std::optional<ADsData> adsData;  // the last list downloaded
    GameObject* interObject = nullptr;
    Image* interAdImg = nullptr;  // its object carries the click button
    Button* interCloseBtn = nullptr;
    std::string loadingAdImage;  // placeholder sprite put back when the interstitial closes
    Button* interAdPolicyBtn = nullptr;
    bool isInterLoaded = false;
    GameObject* bannerObject = nullptr;
    Image* bannerImg = nullptr;  // its object carries the click button
    Button* bannerAdPolicyBtn = nullptr;
    bool isBannerLoaded = false;
    /// The current session's registered instance, or null.
    static inline SessionPointer<NewCustomAds> Instance;
    int count = 0;  // banner changes since the last reset, 0..10

    /// Scheme and host of the house-ad server; empty: no server, house ads stay off.
    std::string baseUrl;

    NewCustomAds();
    ~NewCustomAds() override;

    void Start() override;

    /// Shows a random house banner and keeps rotating it every 5 to 9 game seconds.
    void ShowBanner();
    /// Hides the house banner and stops its rotation and its picture downloads. The ad check,
    /// the list download and the interstitial go on: stopping them would lose the campaign list
    /// for the whole run when its answer comes after a chapter's first level has begun.
    void HideBanner();
    /// Shows the house interstitial, silent, its close button after 5 real seconds.
    void ShowInterAD();
    /// Closes the house interstitial, turns the sound back on and loads the next campaign.
    void CloseInterAD();
    /// Picks the next interstitial campaign and fetches its picture.
    void LoadInterAD();
    /// Opens the privacy page the campaign list names, in the browser.
    void OpenPolicy();
    /// Lets the interstitial be closed (invoked once its delay has passed).
    void EnableCloseBtn();
    /// Same as StartCustomAdCheck.
    void LoadCustomADS();
    /// Nothing to load ahead: each banner fetches its picture when ShowBanner picks it.
    void LoadBanner() {}
    /// Starts the ad check (done each time the ad service reports it has started).
    void StartCustomAdCheck();

    /// Asks the server whether house ads are on for this run, stores the answer in the
    /// preference and, when it answered, goes on to fetch the campaign list.
    Routine CustomAdCheck();
    /// Fetches and checks the campaign list; a broken list keeps the one already there.
    Routine LoadCustomAds();
    /// Fetches the picture at `url` and puts it on `img`; on a failed download hides the
    /// picture's parent. `isLoaded` is not used.
    Routine LoadImageFromURL(std::string url, Image* img, bool isLoaded);
    /// Waits 5 to 9 game seconds and shows the next banner; every tenth change starts afresh.
    Routine RefreshBanner();
    /// Shows the interstitial's close button once CLOSE_BUTTON_DELAY real seconds have passed.
    Routine CloseButtonDelay();

    /// The house banner is on screen.
    bool bannerShown() const;
    /// The house interstitial is on screen.
    bool interShown() const;

private:
    void Bind(Button* button, std::string url);

    /// Picture addresses whose answer was refused (too large, not a picture): not fetched again
    /// this run, however often their campaign comes round.
    std::set<std::string> refusedPictures_;
    /// Starts a routine of the banner (rotation, picture), which HideBanner stops.
    void StartBannerRoutine(Routine routine);
    void StopBannerRoutines();

    std::vector<Coroutine> bannerRoutines_;
    Coroutine closeDelay_;

    bool registered_ = false;
};

}  // namespace vx
