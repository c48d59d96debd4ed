// The house ads against a house-ad server on the loopback interface, in the whole game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "fixtures/GameHarness.h"
#include "fixtures/LoopbackServer.h"
#include "fixtures/TinyPicture.h"
#include "game/ads/MediationAds.h"
#include "game/ads/NewCustomAds.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/board/MergeGrid.h"
#include "game/skills/SkillsController.h"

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

TEST(HouseAdsFlowTest, TheAdCheckAnswerIsLoggedAsItsStartAndItsLength) {
    // The check comes on every start of the ad service; its answer may be a quarter of a MiB.
    LoopbackServer server;
    const std::string body = R"({"status":403,"message":")" + std::string(200000, 'm') + R"("})";
    server.SetRoute(CHECK, body, "application/json");
    Log::ClearRecent();
    GameHarness game(WithServer(server));
    ASSERT_TRUE(game.RunUntil([&] { return server.RequestCount(CHECK) > 0; }, 10));
    game.Frames(60);
    bool logged = false;
    for (const std::string& line : Log::Messages()) {
        EXPECT_LT(line.size(), 1000u) << line.substr(0, 80);
        if (line.rfind(R"({"status":403)", 0) != 0) continue;
        logged = true;
        EXPECT_EQ(line, body.substr(0, 200) + " ... (" + std::to_string(body.size()) + " bytes)");
    }
    EXPECT_TRUE(logged);
}

TEST(HouseAdsFlowTest, ARefusedPictureIsNotFetchedAgainWhenItsCampaignComesRound) {
    LoopbackServer server;
    server.SetRoute(CHECK, R"({"status":200,"customAds":true})", "application/json");
    server.SetRoute(LIST, ListJson(server), "application/json");
    server.SetRoute("/b.png", AsText(BmpBomb()), "image/bmp");
    server.SetRoute("/i.png", TinyPngText(), "image/png");
    GameHarness game(WithServer(server));
    ASSERT_TRUE(game.WaitForGameScene());
    NewCustomAds* house = NewCustomAds::Instance;
    ASSERT_TRUE(game.RunUntil([&] { return house->adsData.has_value(); }, 10));
    LevelController::Instante->currentLevel = 2;  // the banner's levels
    ASSERT_TRUE(game.RunUntil([&] { return server.RequestCount("/b.png") > 0; }, 5));
    // The one banner campaign comes round every 5 to 9 seconds.
    const int changes = house->count;
    game.Frames(60 * 40);
    EXPECT_GE(house->count - changes, 3) << "the banner changed";
    EXPECT_EQ(server.RequestCount("/b.png"), 1);
    EXPECT_FALSE(house->bannerImg->sprite.starts_with("picture:"));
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

// A campaign list that answers late, while the first level of a chapter hides the banner every
// frame: hiding the banner leaves the list download alone, so the list still arrives and the
// banner and interstitial have their campaigns from the third level on.
TEST(HouseAdsFlowTest, ALateCampaignListStillArrivesOnTheFirstLevels) {
    LoopbackServer server;
    server.SetRoute(CHECK, R"({"status":200,"customAds":true})", "text/plain");
    server.SetRoute(LIST, ListJson(server), "application/json");
    server.SetRoute("/b.png", TinyPngText(), "image/png");
    server.SetRoute("/i.png", TinyPngText(), "image/png");
    server.SetDelayMs(3000);  // every answer, the list's too, comes late: in the first level
    GameHarness::Options options = WithServer(server);
    options.configure = [url = server.BaseUrl()](GameSettings& s) {
        s.houseAdsBaseUrl = url;
        s.httpTotalTimeoutMs = 10000;  // slow, not dead
    };
    GameHarness game(options);
    ASSERT_TRUE(game.WaitForGameScene());
    NewCustomAds* house = NewCustomAds::Instance;
    ASSERT_NE(house, nullptr);
    ASSERT_EQ(LevelController::Instante->currentLevel, 0);
    // Headless frames outrun the clock: each frame of these waits also lets 5 ms of real time by.
    auto slowly = [](const std::function<bool()>& done) {
        return [done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return done();
        };
    };
    ASSERT_TRUE(game.RunUntil(slowly([&] { return server.RequestCount(LIST) > 0; }), 200));
    EXPECT_TRUE(game.RunUntil(slowly([&] { return house->adsData.has_value(); }), 200))
        << "the list download was stopped by the banner's hiding";
    server.SetDelayMs(0);
    LevelController::Instante->currentLevel = 2;
    EXPECT_TRUE(game.RunUntil([&] { return house->bannerImg->sprite.starts_with("picture:"); }, 5));
    EXPECT_TRUE(house->bannerShown());
    EXPECT_EQ(server.RequestCount(LIST), 1);
}

// The last level of the first chapter won with house ads on, the wheel declined more than 30 s
// after the start: the house interstitial opens, and the new chapter's skill offer opens under
// it and pauses the game. The interstitial's close button comes after 5 s of real time all the
// same; closed, the offer is answered and the player is in the lobby of the second chapter.
TEST(HouseAdsFlowTest, TheChapterChangeWithAHouseInterstitialEndsInTheNextChaptersLobby) {
    LoopbackServer server;
    server.SetRoute(CHECK, R"({"status":200,"customAds":true})", "text/plain");
    server.SetRoute(LIST, ListJson(server), "application/json");
    server.SetRoute("/b.png", TinyPngText(), "image/png");
    server.SetRoute("/i.png", TinyPngText(), "image/png");
    GameHarness game(WithServer(server));
    ASSERT_EQ(game.Command("pref-set first_tutorial int 1"), "ok");
    ASSERT_TRUE(game.WaitForGameScene());
    ASSERT_EQ(game.Command("wait-for ads.houseAds True 10"), "ok");
    // The tenth level of the first chapter, with an army that wins it.
    LevelController::Instante->currentLevel = 9;
    MergeGrid::Instante->ClearGrid();
    MergeGrid::Instante->AddEntity(EntityType::Fighter, 10, false, 0, false);
    game.Command("wait 31");  // past the interstitials' 30 s
    ASSERT_EQ(game.Command("press FightButton"), "ok");
    ASSERT_EQ(game.Command("wait-for gameState Result 120"), "ok");
    ASSERT_EQ(GameController::Instante->resultType, ResultGameType::Win);
    ASSERT_TRUE(game.RunUntil([&] { return game.Command("press NoThanksButton") == "ok"; }, 30));
    EXPECT_EQ(game.State()["ads"]["onScreen"], "interstitial");
    // The walk into the next room, then the chapter's offer, which stops the game's time.
    ASSERT_TRUE(game.RunUntil([] { return GameController::Instante->skillsController->PickerOpen(); }, 20));
    EXPECT_EQ(game.State()["timeScale"], 0.0);
    EXPECT_EQ(game.Command("press SkillNoThanksButton").rfind("error", 0), 0u) << "the ad covers the offer";
    ASSERT_TRUE(game.RunUntil([&] { return game.Command("press HouseAdCloseButton") == "ok"; }, 6))
        << "the close button never came";
    EXPECT_EQ(game.State()["ads"]["onScreen"], nullptr);
    ASSERT_EQ(game.Command("press SkillNoThanksButton"), "ok");
    game.Frames(10);
    const auto s = game.State();
    EXPECT_EQ(s["gameState"], "Lobby");
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_EQ(s["level"]["chapter"], 1);
    EXPECT_EQ(s["level"]["level"], 0);
    EXPECT_EQ(s["ads"]["onScreen"], nullptr);
    EXPECT_EQ(std::find(s["panels"].begin(), s["panels"].end(), "AddSkillPanel"), s["panels"].end());
}

}  // namespace
}  // namespace vx::testing
