#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

/// The house-ad server's answer to the ad check: whether house ads replace the mediated banner
/// and interstitial in this run. Valid only with status 200.
struct CustomAdsCheck {
    std::string message;
    int status = 0;
    bool customAds = false;
};

/// One campaign of the ad list (banner and interstitial campaigns have the same fields).
struct CustomAd {
    int id = 0;
    int idx = 0;
    std::string name;
    std::string imageUrl;
    std::string clickUrl;
};
using BannerAd = CustomAd;
using InterAd = CustomAd;

/// The house-ad server's ad list. Valid only with status 200.
struct ADsData {
    std::string message;
    int status = 0;
    std::vector<BannerAd> bannerAds;
    std::vector<InterAd> interAds;
    std::string ppLink;
};

/// Reads an ad check answer. Nullopt, with `error` set, for text that is not a JSON object, or
/// whose `status` is not an integer, or whose `customAds` is not a boolean.
std::optional<CustomAdsCheck> ParseCustomAdsCheck(std::string_view text, std::string& error);

/// Reads an ad list answer. Nullopt, with `error` set, for text that is not a JSON object or
/// whose `status` is not an integer, or campaign lists that are not arrays. Campaigns that are
/// not objects or lack a picture address are left out; `warnings` says which.
std::optional<ADsData> ParseADsData(std::string_view text, std::string& error,
                                    std::vector<std::string>& warnings);

}  // namespace vx
