#include "game/scenes/AdsBuilder.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/Advertising.h"
#include "game/ads/MediationAds.h"
#include "game/ads/NewCustomAds.h"
#include "game/core/GameEnvironment.h"
#include "game/scenes/SceneKit.h"

namespace vx {
namespace {
constexpr const char* PLACEHOLDER_SPRITE = "panel";
constexpr Color PLACEHOLDER{0.22f, 0.24f, 0.3f, 1};
constexpr Color STRIP{0.1f, 0.11f, 0.15f, 1};
// Above the game's own screens, below the ad service's full-screen sample ads.
constexpr int HOUSE_ADS_SORTING_ORDER = 900;
constexpr float BANNER_HEIGHT = 120;  // clear of the lobby's buy buttons above it
}  // namespace

AdsObjects BuildAds(Scene& scene) {
    const GameSettings& settings = GameEnvironment::settings();
    AdsObjects ads;
    ads.root = kit::Canvas(scene, "Ads", HOUSE_ADS_SORTING_ORDER);
    ads.mediation = ads.root->AddComponent<MediationAds>();
    ads.mediation->appId = settings.mediationAppKey;
    ads.root->AddComponent<Advertising>();
    NewCustomAds* house = ads.house = ads.root->AddComponent<NewCustomAds>();
    house->baseUrl = settings.houseAdsBaseUrl;
    house->loadingAdImage = PLACEHOLDER_SPRITE;
    Transform* root = ads.root->transform;

    // The banner: a strip along the bottom edge with the campaign's picture (a tap opens the
    // campaign) and a small policy button.
    Image* strip =
        kit::Panel(scene, root, "HouseBanner", {540, BANNER_HEIGHT / 2}, {1080, BANNER_HEIGHT}, STRIP);
    strip->raycastTarget = true;
    house->bannerObject = strip->gameObject;
    house->bannerImg = kit::Panel(scene, strip->transform, "HouseBannerPicture", {500, BANNER_HEIGHT / 2},
                                  {960, BANNER_HEIGHT - 16}, Color::White(), PLACEHOLDER_SPRITE);
    house->bannerImg->gameObject->AddComponent<Button>();
    house->bannerAdPolicyBtn = kit::MakeButton(scene, strip->transform, "HouseBannerPolicyButton",
                                               {1030, BANNER_HEIGHT / 2}, {70, 70}, "i", PLACEHOLDER);
    house->bannerObject->SetActive(false);

    // The interstitial: full screen, takes every click; the picture sits in a frame of its own,
    // so a picture that fails to arrive hides only the frame and the buttons stay.
    Image* inter =
        kit::Panel(scene, root, "HouseInterstitial", {540, 960}, {1080, 1920}, {0.04f, 0.05f, 0.07f, 1});
    inter->raycastTarget = true;
    house->interObject = inter->gameObject;
    GameObject* frame =
        kit::Group(scene, inter->transform, "HouseInterstitialFrame", {540, 980}, {960, 1440});
    house->interAdImg = kit::Panel(scene, frame->transform, "HouseInterstitialPicture", {540, 980},
                                   {960, 1440}, Color::White(), PLACEHOLDER_SPRITE);
    house->interAdImg->gameObject->AddComponent<Button>();
    kit::Text(scene, inter->transform, "HouseAdTag", {140, 1860}, {220, 60}, "AD", 40,
              {0.8f, 0.8f, 0.85f, 1});
    house->interCloseBtn = kit::MakeButton(scene, inter->transform, "HouseAdCloseButton", {990, 1840},
                                           {120, 120}, "X", PLACEHOLDER, [house] { house->CloseInterAD(); });
    house->interCloseBtn->cancel = true;  // the back key closes the ad, as this button does
    house->interAdPolicyBtn = kit::MakeButton(scene, inter->transform, "HouseAdPolicyButton", {540, 150},
                                              {420, 90}, "Privacy policy", PLACEHOLDER);
    house->interObject->SetActive(false);
    return ads;
}

}  // namespace vx
