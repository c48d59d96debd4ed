/*
 * Turns the house-ad server's JSON answers into typed records. Both public parsers first run
 * ParseAnswer, which checks the common part and fills message and status, then read their own keys
 * from the document it returns. A structural fault ends in nullopt with an error text, while a
 * campaign without a picture address is skipped with a warning. The status value is stored but not
 * judged here.
 */
#include "game/ads/HouseAdRecords.h"

#include "engine/net/Json.h"

namespace vx {
namespace {

// What every answer of the house-ad server has: a JSON object with an integer status and an
// optional message. `what` names the answer in the error.
std::optional<nlohmann::json> ParseAnswer(std::string_view text, const std::string& what,
                                          std::string& message, int& status, std::string& error) {
    std::optional<nlohmann::json> doc = ParseJson(text);
    if (!doc || !doc->is_object()) {
        error = what + " is not a JSON object";
        return std::nullopt;
    }
    message = JsonField(*doc, "message", "");
    std::optional<int> code;
    // The code stays empty both for a missing key and for a value JsonInteger does not accept, so
    // one test covers both.
    if (auto it = doc->find("status"); it != doc->end()) code = detail::JsonInteger<int>(*it);
    if (!code) {
        error = what + " has no integer status";
        return std::nullopt;
    }
    status = *code;
    return doc;
}

// A campaign list: a missing key counts as no campaigns, anything but an array is malformed.
bool ReadCampaigns(const nlohmann::json& doc, const char* key, std::vector<CustomAd>& out, std::string& error,
                   std::vector<std::string>& warnings) {
    auto it = doc.find(key);
    // An explicit null counts as missing too, and the output list stays empty.
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_array()) {
        error = std::string(key) + " is not a list";
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& item = (*it)[i];
        CustomAd ad;
        ad.imageUrl = JsonField(item, "imageUrl", "");
        if (!item.is_object() || ad.imageUrl.empty()) {
            // The index is the place in the server's array, not in the output: if item 0 is
            // skipped, item 1 becomes out[0] but would still be reported as [1].
            warnings.push_back(std::string(key) + "[" + std::to_string(i) + "] has no picture address");
            continue;
        }
        ad.id = JsonField(item, "id", 0);
        ad.idx = JsonField(item, "idx", 0);
        ad.name = JsonField(item, "name", "");
        ad.clickUrl = JsonField(item, "clickUrl", "");
        out.push_back(std::move(ad));
    }
    return true;
}

}  // namespace

std::optional<CustomAdsCheck> ParseCustomAdsCheck(std::string_view text, std::string& error) {
    CustomAdsCheck check;
    std::optional<nlohmann::json> doc =
        ParseAnswer(text, "ad check answer", check.message, check.status, error);
    if (!doc) return std::nullopt;
    auto flag = doc->find("customAds");
    // There is no default for this flag: a number or a string in its place fails the whole answer.
    if (flag == doc->end() || !flag->is_boolean()) {
        error = "ad check answer has no boolean customAds";
        return std::nullopt;
    }
    check.customAds = flag->get<bool>();
    return check;
}

std::optional<ADsData> ParseADsData(std::string_view text, std::string& error,
                                    std::vector<std::string>& warnings) {
    ADsData data;
    std::optional<nlohmann::json> doc = ParseAnswer(text, "ad list answer", data.message, data.status, error);
    if (!doc) return std::nullopt;
    // Stops at the first malformed list, so the error names that key; warnings gathered before it
    // stay with the caller.
    if (!ReadCampaigns(*doc, "bannerAds", data.bannerAds, error, warnings) ||
        !ReadCampaigns(*doc, "interAds", data.interAds, error, warnings))
        return std::nullopt;
    data.ppLink = JsonField(*doc, "ppLink", "");
    return data;
}

}  // namespace vx
