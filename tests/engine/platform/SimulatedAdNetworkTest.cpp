/*
 * Drives the simulated ad network through engine frames and checks what it reports and what it
 * puts on screen. Make hooks the network's events and starts it; Run then advances the frames that
 * load delays and countdowns need. The events land as short names in one list, so tests can check
 * their order as well as their presence. The last two tests add a game scene to see that a
 * full-screen ad covers what lies beneath it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SampleAdScreen.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiHit.h"

namespace vx {
namespace {

// The network in an empty engine: its screen is built among the surviving objects, and frames
// of 1/60 s drive its clock.
class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    void Make(SimulatedAdNetwork::Settings s = {}) {
        network = std::make_unique<SimulatedAdNetwork>(s);
        MediationSdk::SetAgent(network.get());
        auto& e = network->events;
        // Subscribed before Init, so nothing raised during the start is missed.
        e.initCompleted.Subscribe(nullptr, [this] { seen.push_back("init"); });
        e.rewarded.Subscribe(nullptr, [this] { seen.push_back("rewarded"); });
        e.rewardedClosed.Subscribe(nullptr, [this] { seen.push_back("rewardedClosed"); });
        e.interstitialClosed.Subscribe(nullptr, [this] { seen.push_back("interstitialClosed"); });
        e.interstitialLoadFailed.Subscribe(nullptr, [this](const std::string&) { seen.push_back("noFill"); });
        e.bannerLoaded.Subscribe(nullptr, [this] { seen.push_back("bannerLoaded"); });
        network->Init("key");
    }
    void Run(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest whole frame, so a product just short of
        // a whole number loses none: 0.4 s gives 24 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    Button* CloseButton() {
        // Looked up by name at each call, which also works after the ad has closed, when the
        // button's object is merely inactive.
        GameObject* go = engine.scenes().Find("AdCloseButton");
        return go ? go->GetComponent<Button>() : nullptr;
    }

    // Must stand before the engine reference, which is bound from it, and before the network:
    // members are destroyed in reverse order, so the session outlives it.
    Session session;

    Engine& engine = session.engine();
    std::unique_ptr<SimulatedAdNetwork> network;  // destroyed first: uninstalls itself
    std::vector<std::string> seen;
};

TEST_F(SimulatedAdNetworkTest, FormatsArriveAfterTheLoadDelayAndTheRewardedOneFetchesItself) {
    Make({.loadDelaySeconds = 0.5});
    network->LoadInterstitial();
    // These 24 frames end before the 0.5 s delay; the 12 after them bring the clock to 0.6 s, past
    // it.
    Run(0.4);
    EXPECT_FALSE(network->IsInterstitialReady());
    EXPECT_FALSE(network->IsRewardedVideoAvailable());
    Run(0.2);
    EXPECT_TRUE(network->IsInterstitialReady());
    EXPECT_TRUE(network->IsRewardedVideoAvailable());  // fetched at start without being asked
    EXPECT_EQ(seen.front(), "init");

    network->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    EXPECT_FALSE(network->BannerShown());
    // The banner waits out the delay from its own request, then shows without a separate call.
    Run(0.6);
    EXPECT_TRUE(network->BannerShown());
    network->DestroyBanner();
    EXPECT_FALSE(network->BannerShown());
}

TEST_F(SimulatedAdNetworkTest, NoFillReportsTheFailureAndNothingBecomesReady) {
    Make({.loadDelaySeconds = 0.1, .fillRate = 0.0});
    network->LoadInterstitial();
    Run(0.5);
    EXPECT_FALSE(network->IsInterstitialReady());
    EXPECT_FALSE(network->IsRewardedVideoAvailable());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "noFill"), seen.end());
    // Showing anyway fails and puts nothing on screen.
    network->ShowRewardedVideo();
    EXPECT_EQ(network->AdOnScreen(), AdFormat::None);
}

TEST_F(SimulatedAdNetworkTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    Make({.loadDelaySeconds = 0.1, .rewardedSeconds = 3});
    Run(0.2);
    network->ShowRewardedVideo();
    EXPECT_EQ(network->AdOnScreen(), AdFormat::Rewarded);
    EXPECT_FALSE(network->IsRewardedVideoAvailable());  // used up

    // The close button is shown but cannot be pressed before the countdown ends, also not
    // while the game's clock stands still.
    Time::timeScale() = 0;
    // 120 frames leave one second of the 3 s countdown; the later 1.1 s bring it to 3.1 s. With
    // the time scale at 0 this passes only if the ad counts unscaled time.
    Run(2);
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_TRUE(CloseButton()->gameObject->activeInHierarchy());
    EXPECT_FALSE(CloseButton()->interactable);
    EXPECT_FALSE(network->PressClose());
    Run(1.1);
    EXPECT_EQ(seen.back(), "rewarded");  // paid at the end of the countdown
    EXPECT_TRUE(CloseButton()->interactable);
    EXPECT_TRUE(CloseButton()->Click());
    EXPECT_EQ(seen.back(), "rewardedClosed");
    EXPECT_EQ(network->AdOnScreen(), AdFormat::None);
    EXPECT_FALSE(CloseButton()->gameObject->activeInHierarchy());
    // The time scale is still 0, so the next load must run on unscaled time too; 0.2 s covers its
    // 0.1 s delay.
    Run(0.2);
    EXPECT_TRUE(network->IsRewardedVideoAvailable());  // the next one fetched after the close
}

TEST_F(SimulatedAdNetworkTest, EndingTheAdFromOutsidePaysOnlyWhenWatched) {
    // One way of ending an ad: watched is what EndAdOnScreen is told, events the complete list
    // expected from it, in order.
    struct Case {
        AdFormat format;
        bool watched;
        std::vector<std::string> events;
    };
    const Case cases[] = {{AdFormat::Rewarded, true, {"rewarded", "rewardedClosed"}},
                          {AdFormat::Rewarded, false, {"rewardedClosed"}},
                          {AdFormat::Interstitial, true, {"interstitialClosed"}},
                          {AdFormat::Interstitial, false, {"interstitialClosed"}}};
    Make({.loadDelaySeconds = 0.1});
    for (const Case& c : cases) {
        // All rows share one network, so each round needs unused ads: the interstitial is asked
        // for here, while the rewarded one refetches itself after a close.
        network->LoadInterstitial();
        Run(0.2);
        if (c.format == AdFormat::Rewarded)
            network->ShowRewardedVideo();
        else
            network->ShowInterstitial();
        ASSERT_EQ(network->AdOnScreen(), c.format);
        // Drops the start and load events, so the list compared below holds just what ending the
        // ad raised.
        seen.clear();
        EXPECT_TRUE(network->EndAdOnScreen(c.watched));
        EXPECT_EQ(seen, c.events);
        EXPECT_EQ(network->AdOnScreen(), AdFormat::None);
    }
    EXPECT_FALSE(network->EndAdOnScreen(true));  // nothing on screen
}

TEST_F(SimulatedAdNetworkTest, TheAdOnScreenCoversTheGamesButtons) {
    engine.scenes().Register("Game", [](Scene& s) {
        GameObject* canvas = s.CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        GameObject* go = s.CreateObject("GameButton", canvas->transform, true);
        auto* rt = static_cast<RectTransform*>(go->transform);
        rt->SetPosition({540, 200, 0});
        rt->sizeDelta = {400, 150};
        go->AddComponent<Button>();
    });
    engine.scenes().LoadScene("Game");
    Make({.loadDelaySeconds = 0.1});
    Run(0.2);
    // Both scenes are searched because the ad's screen lives in the persistent one; with the
    // active scene alone its backdrop could not block the point.
    auto hit = [&](Vector2 p) {
        return UiHit::FindSelectableAt({engine.scenes().activeScene(), engine.scenes().persistentScene()}, p);
    };
    Selectable* gameButton = hit({540, 200});
    ASSERT_NE(gameButton, nullptr);
    network->ShowRewardedVideo();
    EXPECT_EQ(hit({540, 200}), nullptr);  // the ad's backdrop takes the click
    network->EndAdOnScreen(false);
    EXPECT_EQ(hit({540, 200}), gameButton);
}

// The banner along the bottom edge is hidden under a full-screen ad, never drawn over it.
TEST_F(SimulatedAdNetworkTest, AFullScreenAdCoversTheBanner) {
    // SDL reads these when video and the renderer start, so they must be set before
    // CreateOffscreen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    engine.scenes().Register("Game", [](Scene&) {});
    engine.scenes().LoadScene("Game");
    Make({.loadDelaySeconds = 0.1});
    network->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    Run(0.2);
    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    renderer->Render();
    // Five rows above the bottom edge, at mid-width: on the banner now, under the ad's backdrop
    // later.
    const SdlRenderer::Rgba banner = renderer->ReadPixel(270, 955);
    network->ShowRewardedVideo();
    renderer->Render();
    const SdlRenderer::Rgba covered = renderer->ReadPixel(270, 955);
    EXPECT_NE(banner.r, covered.r) << "the banner still shows over the ad";
    EXPECT_LT(covered.r, 40) << "the ad's dark backdrop is there";
}

}  // namespace
}  // namespace vx
