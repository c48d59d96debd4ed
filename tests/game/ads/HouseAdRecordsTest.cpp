/*
 * Pins down which house-ad answers the two parsers accept. The ad check is taken whole or refused,
 * while a campaign list of the right shape loses only its unusable entries. A refusal gives an
 * empty optional and a reason in the error text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ads/HouseAdRecords.h"

namespace vx {
namespace {

TEST(HouseAdRecordsTest, AdCheckNeedsAnIntegerStatusAndABooleanSwitch) {
    Log::SetConsole(false);
    struct Case {
        const char* text;
        bool valid;
        int status;
        bool customAds;
    };
    // A status of 404 is still a valid record: the parser only reports the number. The text "200"
    // is refused, not converted.
    const Case cases[] = {
        {R"({"message":"ok","status":200,"customAds":true})", true, 200, true},
        {R"({"status":200,"customAds":false})", true, 200, false},
        {R"({"status":404,"customAds":true})", true, 404, true},
        {R"({"status":"200","customAds":true})", false, 0, false},
        {R"({"status":200,"customAds":"true"})", false, 0, false},
        {R"({"status":200})", false, 0, false},
        {R"([200, true])", false, 0, false},
        {"<html>busy</html>", false, 0, false},
        {"", false, 0, false},
    };
    for (const Case& c : cases) {
        // New for each case, so a reason left by an earlier refusal cannot pass for this one's.
        std::string error;
        std::optional<CustomAdsCheck> check = ParseCustomAdsCheck(c.text, error);
        // An assertion that ends the test, because the optional is dereferenced below.
        ASSERT_EQ(check.has_value(), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(check->status, c.status) << c.text;
        EXPECT_EQ(check->customAds, c.customAds) << c.text;
    }
}

TEST(HouseAdRecordsTest, AdListKeepsTheUsableCampaignsAndRefusesTheWrongShape) {
    Log::SetConsole(false);
    std::string error;
    std::vector<std::string> warnings;
    auto list = ParseADsData(R"({"status":200,"ppLink":"https://example.test/pp",
        "bannerAds":[{"id":1,"idx":0,"name":"a","imageUrl":"http://h/a.png","clickUrl":"https://h/a"},
                     {"id":2,"name":"no picture"}, 7],
        "interAds":[{"imageUrl":"http://h/i.png","clickUrl":3}]})",
                             error, warnings);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->status, 200);
    EXPECT_EQ(list->ppLink, "https://example.test/pp");
    ASSERT_EQ(list->bannerAds.size(), 1u);
    EXPECT_EQ(list->bannerAds[0].clickUrl, "https://h/a");
    ASSERT_EQ(list->interAds.size(), 1u);
    EXPECT_EQ(list->interAds[0].clickUrl, "");  // not a text: nothing to open
    // This matches the two banners dropped, the one without a picture and the bare 7; the
    // interstitial with a number as its clickUrl is kept.
    EXPECT_EQ(warnings.size(), 2u);

    // In turn: banners as an object instead of an array, no status, a text instead of an object,
    // and JSON that is cut off.
    const char* broken[] = {R"({"status":200,"bannerAds":{"imageUrl":"x"}})", R"({"bannerAds":[]})",
                            R"("just text")", "{"};
    for (const char* text : broken) {
        error.clear();
        EXPECT_FALSE(ParseADsData(text, error, warnings)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace vx
