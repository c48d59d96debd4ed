// The house ads against a house-ad server on the loopback interface, in the whole game.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "fixtures/GameHarness.h"
#include "fixtures/LoopbackServer.h"
#include "fixtures/TinyPicture.h"
#include "game/ads/MediationAds.h"
#include "game/ads/NewCustomAds.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"

namespace vx::testing {
namespace {

constexpr const char* CHECK = "/api/v1/adCheck";
constexpr const char* LIST = "/api/v1/customAds";

GameHarness::Options WithServer(const LoopbackServer& server) {
    GameHarness::Options options;
    options.configure = [url = server.BaseUrl()](GameSettings& s) { s.houseAdsBaseUrl = url; };
    return options;
}

std::string ListJson(const LoopbackServer& server) {
    const std::string base = server.BaseUrl();
    return R"({"message":"","status":200,"ppLink":"https://example.test/policy",)"
           R"("bannerAds":[{"id":1,"idx":0,"name":"b","imageUrl":")" +
           base +
           R"(/b.png","clickUrl":"https://example.test/b"}],)"
           R"("interAds":[{"id":2,"idx":0,"name":"i","imageUrl":")" +
           base + R"(/i.png","clickUrl":"https://example.test/i"}]})";
}

TEST(HouseAdsFlowTest, AdCheckAnswerDecidesTheRunsHouseAds) {
    struct Case {
        const char* what;
        std::string body;
        int httpStatus;
        const char* decision;  // the preference afterwards; null: absent
        bool listFetched;
    };
    const Case cases[] = {
        {"plain", R"({"message":"","status":200,"customAds":true})", 200, "True", true},
        {"entities, percent-encoded", "%7B&quot;status&quot;%3A200%2C&quot;customAds&quot;%3Atrue%7D", 200,
         "True", true},
        {"entities", "{&quot;status&quot;:200,&quot;customAds&quot;:false}", 200, "False", true},
        {"refused by status", R"({"status":403,"customAds":true})", 200, nullptr, false},
        {"server error", "busy", 503, nullptr, false},
        {"garbage", "\x01\xff not json", 200, nullptr, false},
        {"wrong type", R"({"status":200,"customAds":"yes"})", 200, nullptr, false},
    };
    for (const Case& c : cases) {
        LoopbackServer server;
        server.SetRoute(CHECK, c.body, "text/plain", c.httpStatus);
        server.SetRoute(LIST, ListJson(server), "application/json");
        server.SetRoute("/b.png", TinyPngText(), "image/png");
        server.SetRoute("/i.png", TinyPngText(), "image/png");
        GameHarness game(WithServer(server));
        ASSERT_TRUE(game.RunUntil([&] { return server.RequestCount(CHECK) > 0; }, 10)) << c.what;
        game.Frames(60);
        PreferenceStore& prefs = PreferenceStore::Instance();
        if (c.decision)
            EXPECT_EQ(prefs.GetString("CustomAdsCheck"), c.decision) << c.what;
        else
            EXPECT_FALSE(prefs.HasKey("CustomAdsCheck")) << c.what;
        EXPECT_EQ(server.RequestCount(LIST) > 0, c.listFetched) << c.what;
        const std::string houseAds = game.State()["ads"]["houseAds"].dump();
        EXPECT_EQ(houseAds, c.decision ? "\"" + std::string(c.decision) + "\"" : "null") << c.what;
    }
}

TEST(HouseAdsFlowTest, HouseBannerFromTheThirdLevelAndInterstitialAfterThirtySeconds) {
    LoopbackServer server;
    server.SetRoute(CHECK, "%7B&quot;status&quot;%3A200%2C&quot;customAds&quot;%3Atrue%7D", "text/plain");
    server.SetRoute(LIST, ListJson(server), "application/json");
    server.SetRoute("/b.png", TinyPngText(), "image/png");
    server.SetRoute("/i.png", TinyPngText(), "image/png");
    GameHarness game(WithServer(server));
    ASSERT_TRUE(game.WaitForGameScene());
    NewCustomAds* house = NewCustomAds::Instance;
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return house->adsData.has_value(); }, 10));
    EXPECT_EQ(game.Command("wait-for ads.houseAds True 10"), "ok");

    // The first two levels of a chapter: no banner.
    LevelController* level = LevelController::Instante;
    ASSERT_EQ(level->currentLevel, 0);
    game.Frames(30);
    EXPECT_EQ(game.State()["ads"]["banner"], false);
    level->currentLevel = 1;
    game.Frames(30);
    EXPECT_EQ(game.State()["ads"]["banner"], false);

    // The third: the house banner with the campaign's picture, and no mediated one.
    level->currentLevel = 2;
    game.Frames(2);
    ASSERT_TRUE(game.RunUntil([&] { return house->bannerImg->sprite.starts_with("picture:"); }, 5));
    EXPECT_TRUE(house->bannerShown());
    EXPECT_EQ(game.State()["ads"]["banner"], true);
    EXPECT_FALSE(game.adNetwork().BannerShown());

    // As if a mediated interstitial had just closed: the next one is due 30 s of game time on.
    game.adNetwork().events.interstitialClosed.Invoke();
    game.Frames(60 * 29);
    GameController::Instante->GameResultInterstitials(ResultGameType::Win);
    EXPECT_EQ(game.State()["ads"]["onScreen"], nullptr);
    game.Frames(90);
    GameController::Instante->GameResultInterstitials(ResultGameType::Win);
    auto state = game.State();
    EXPECT_EQ(state["ads"]["onScreen"], "interstitial");
    EXPECT_TRUE(house->interAdImg->sprite.starts_with("picture:"));
    EXPECT_EQ(AudioDevice::masterVolume(), 0);
    EXPECT_EQ(game.Command("press HouseAdCloseButton"), "error: HouseAdCloseButton is not active");
    game.Frames(60 * 5 + 5);
    EXPECT_EQ(game.Command("press HouseAdPolicyButton"), "ok");
    EXPECT_EQ(game.Command("press HouseAdCloseButton"), "ok");
    EXPECT_EQ(game.State()["ads"]["onScreen"], nullptr);
    EXPECT_EQ(AudioDevice::masterVolume(), 1);

    // A house interstitial does not restart the pacing clock: the next result shows one again.
    GameController::Instante->GameResultInterstitials(ResultGameType::Lose);
    EXPECT_EQ(game.State()["ads"]["onScreen"], "interstitial");
    EXPECT_EQ(game.adNetwork().AdOnScreen(), AdFormat::None);  // never the mediated one
}

}  // namespace
}  // namespace vx::testing
