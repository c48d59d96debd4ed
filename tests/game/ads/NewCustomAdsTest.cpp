#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AddressOpener.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "fixtures/FakeMediationSdk.h"
#include "fixtures/LoopbackServer.h"
#include "fixtures/TinyPicture.h"
#include "game/ads/NewCustomAds.h"
#include "game/scenes/AdsBuilder.h"

namespace vx::testing {
namespace {

// The ads' own root object, as the loading scene builds it, without a server: campaign lists
// are handed over directly and pictures point nowhere that is fetched.
class NewCustomAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearRecent();
        Random::InitState(5);
        PreferenceStore::Instance().Open(PreferenceStore::IN_MEMORY);
        PreferenceStore::Instance().SetString("CustomAdsCheck", "True");  // from an earlier run
        engine.scenes().Register("S", [this](Scene& s) { ads = BuildAds(s); });
        engine.scenes().LoadScene("S");
        house = ads.house;
        Run(0.1);
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    static ADsData List() {
        ADsData list;
        list.status = 200;
        list.ppLink = "https://example.test/policy";
        // "file:" addresses are never fetched, so no download interferes.
        list.bannerAds = {{1, 0, "a", "file:///a.png", "https://example.test/a"},
                          {2, 1, "b", "file:///b.png", "https://example.test/b"}};
        list.interAds = {{3, 0, "i", "file:///i.png", "javascript:alert(1)"}};
        return list;
    }

    Session session;  // first: what follows is made in it
    FakeMediationSdk sdk;
    Engine& engine = session.engine();
    AdsObjects ads;
    NewCustomAds* house = nullptr;
};

TEST_F(NewCustomAdsTest, StartForgetsTheLastRunsDecisionAndHidesTheInterstitial) {
    EXPECT_EQ(NewCustomAds::Instance, house);
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("CustomAdsCheck"));
    EXPECT_FALSE(house->interShown());
    EXPECT_FALSE(house->bannerShown());
    EXPECT_EQ(house->gameObject->scene(), engine.scenes().persistentScene());
}

TEST_F(NewCustomAdsTest, BannerRotatesEveryFiveToNineSecondsAndTheTenthChangeResetsAtOnce) {
    house->ShowBanner();  // no list yet: nothing shown, no rotation
    EXPECT_FALSE(house->bannerShown());
    Run(12);
    EXPECT_EQ(house->count, 0);

    house->adsData = List();
    house->ShowBanner();
    house->ShowBanner();  // a second rotation chain, as repeated shows make
    EXPECT_TRUE(house->bannerShown());
    std::vector<std::pair<double, int>> changes;  // (game time, count) at each change
    int last = house->count;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        engine.RunFrame(1.0 / 60);
        if (house->count != last) changes.push_back({Time::time(), last = house->count});
    }
    // The count runs 1..9, then the tenth change resets it to 0 within the same frame.
    auto reset = std::find_if(changes.begin(), changes.end(), [](auto& c) { return c.second == 0; });
    ASSERT_NE(reset, changes.end());
    ASSERT_EQ(reset - changes.begin(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(changes[static_cast<size_t>(i)].second, i + 1);
    const auto& msgs = Log::Messages();
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), "10"), msgs.end());
    // Two chains changed the banner faster than one can; after the reset only one is left.
    bool faster = false;
    for (auto it = changes.begin() + 1; it != reset; ++it) faster |= it->first - (it - 1)->first < 4.9;
    EXPECT_TRUE(faster);
    ASSERT_GT(changes.end() - reset, 5);
    for (auto it = reset + 1; it != changes.end(); ++it) {
        const double gap = it->first - (it - 1)->first;
        EXPECT_GE(gap, 5 - 0.02);
        EXPECT_LE(gap, 9 + 0.02);
    }

    // Paused, nothing changes; hidden, the rotation is over.
    const int count = house->count;
    Time::timeScale() = 0;
    Run(20);
    EXPECT_EQ(house->count, count);
    Time::timeScale() = 1;
    house->HideBanner();
    EXPECT_FALSE(house->bannerShown());
    Run(20);
    EXPECT_EQ(house->count, count);
}

TEST_F(NewCustomAdsTest, InterstitialIsSilentAndClosableOnlyAfterFiveSecondsOfRealTime) {
    house->adsData = List();
    AudioDevice::SetMasterVolume(1);
    house->ShowInterAD();
    EXPECT_TRUE(house->interShown());
    EXPECT_EQ(AudioDevice::masterVolume(), 0);
    GameObject* close = house->interCloseBtn->gameObject;
    EXPECT_FALSE(close->activeSelf());

    // A skill offer (or the settings) pausing the game under the ad does not keep it shut.
    Time::timeScale() = 0;
    Run(4.9);
    EXPECT_FALSE(close->activeSelf());
    Run(0.2);
    EXPECT_TRUE(close->activeInHierarchy());
    Time::timeScale() = 1;

    // The policy opens; the campaign's address is not a web address and is not opened.
    house->interAdPolicyBtn->Click();
    EXPECT_EQ(AddressOpener::lastOpened(), "https://example.test/policy");
    house->interAdImg->gameObject->GetComponent<Button>()->Click();
    EXPECT_EQ(AddressOpener::lastOpened(), "https://example.test/policy");

    house->interAdImg->sprite = "picture:somethingShown";
    EXPECT_TRUE(house->interCloseBtn->Click());
    EXPECT_FALSE(house->interShown());
    EXPECT_EQ(AudioDevice::masterVolume(), 1);
    EXPECT_EQ(house->interAdImg->sprite, house->loadingAdImage);
}

TEST_F(NewCustomAdsTest, EmptyOrMissingListsShowNothingAndNeverCrash) {
    ADsData empty;
    empty.status = 200;
    for (bool withList : {false, true}) {
        if (withList) house->adsData = empty;
        house->ShowBanner();
        house->LoadInterAD();
        house->OpenPolicy();
        EXPECT_FALSE(house->bannerShown());
        house->ShowInterAD();  // shows the placeholder; can still be closed
        Run(5.1);
        EXPECT_TRUE(house->interCloseBtn->Click());
        EXPECT_FALSE(house->interShown());
    }
}

TEST_F(NewCustomAdsTest, PicturesThatFailOrDoNotDecodeLeaveTheAdAsItWas) {
    LoopbackServer server;
    server.SetRoute("/good.png", TinyPngText(), "image/png");
    server.SetRoute("/junk.png", "<html>not a picture</html>", "image/png");
    server.SetRoute("/missing.png", "gone", "text/plain", 404);
    engine.platformHooks.push_back([] { HttpClient::Instance().Poll(16); });
    Image* img = house->interAdImg;
    GameObject* frame = img->transform->parent()->gameObject;
    auto load = [&](const std::string& path) {
        house->StartCoroutine(house->LoadImageFromURL(server.BaseUrl() + path, img, false));
        Run(0.5);
    };
    load("/good.png");
    EXPECT_EQ(img->sprite, "picture:HouseInterstitialPicture");
    EXPECT_TRUE(img->preserveAspect);
    img->sprite = house->loadingAdImage;

    Log::ClearRecent();
    load("/junk.png");  // a warning, and the placeholder stays
    EXPECT_EQ(img->sprite, house->loadingAdImage);
    EXPECT_TRUE(frame->activeSelf());
    const auto& msgs = Log::Messages();
    EXPECT_TRUE(std::any_of(msgs.begin(), msgs.end(), [](const std::string& m) {
        return m.find("not a picture") != std::string::npos;
    }));

    load("/missing.png");  // a failed download hides the picture's frame
    EXPECT_FALSE(frame->activeSelf());
    load("/good.png");  // and the next picture brings it back
    EXPECT_TRUE(frame->activeSelf());

    // Only web addresses are fetched.
    const int asked = server.RequestCount("/");
    house->StartCoroutine(house->LoadImageFromURL("file:///etc/passwd", img, false));
    Run(0.2);
    EXPECT_EQ(server.RequestCount("/"), asked);
    EXPECT_EQ(img->sprite, "picture:HouseInterstitialPicture");
}

}  // namespace
}  // namespace vx::testing
