/*
 * Checks when the game offers a rewarded video and how often it probes the connection without a
 * network. The fixture builds a scene with both ad components on one object, beside a fake ad SDK
 * and a loopback server that answers the probe. The tests set reachability and video readiness,
 * then ask CheckAd; the HTTP client is polled from a platform hook of the engine.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "fixtures/FakeMediationSdk.h"
#include "fixtures/LoopbackServer.h"
#include "game/ads/Advertising.h"
#include "game/ads/MediationAds.h"
#include "game/core/GameEnvironment.h"

namespace vx::testing {
namespace {

class AdvertisingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearRecent();
        server.SetRoute("/probe", "ok", "text/plain");
        GameEnvironment::settings() = {};
        GameEnvironment::settings().connectivityProbeUrl = server.BaseUrl() + "/probe";
        engine.platformHooks.push_back([] { HttpClient::Instance().Poll(16); });
        engine.scenes().Register("S", [this](Scene& s) {
            GameObject* go = s.CreateObject("Ads");
            go->AddComponent<MediationAds>();
            advertising = go->AddComponent<Advertising>();
        });
        // The first test uses the pointer set in the lambda above without running a frame, so the
        // scene has to be built within this call.
        engine.scenes().LoadScene("S");
    }
    void TearDown() override {
        // The override and the settings are static and would otherwise carry over into the next
        // test.
        NetworkReachability::SetOverride(std::nullopt);
        GameEnvironment::settings() = {};
    }

    // Declared before the session and so destroyed after it: the engine is gone before the server
    // stops.
    LoopbackServer server;
    Session session;  // first: what follows is made in it
    FakeMediationSdk sdk;
    Engine& engine = session.engine();
    Advertising* advertising = nullptr;
};

TEST_F(AdvertisingTest, OffersAVideoOnlyWithANetworkAndAVideoReady) {
    struct Case {
        bool reachable, videoReady, offered;
    };
    const Case cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        NetworkReachability::SetOverride(c.reachable);
        sdk.rewardedAvailable = c.videoReady;
        // The message shows the case as two digits: 10 is a network without a video.
        EXPECT_EQ(advertising->CheckAd(), c.offered) << c.reachable << c.videoReady;
    }
}

TEST_F(AdvertisingTest, WithoutANetworkTheProbeGoesOutAtMostEveryTenSeconds) {
    NetworkReachability::SetOverride(false);
    sdk.rewardedAvailable = true;
    // At 60 frames a second this is 12 s: one probe at the start and one ten seconds later make
    // the two requests expected below.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        EXPECT_FALSE(advertising->CheckAd());  // asked every frame, as the result screen does
        engine.RunFrame(1.0 / 60);
    }
    EXPECT_EQ(server.RequestCount("/probe"), 2);
    const auto& msgs = Log::Messages();
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), "Connectivity probe answered"), msgs.end());

    NetworkReachability::SetOverride(true);  // with a network no probe is sent
    for (int frame = 0; frame < 60 * 12; ++frame) {
        advertising->CheckAd();
        engine.RunFrame(1.0 / 60);
    }
    // The count is cumulative, so 2 means these 12 s added none.
    EXPECT_EQ(server.RequestCount("/probe"), 2);
}

}  // namespace
}  // namespace vx::testing
