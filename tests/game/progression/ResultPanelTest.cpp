#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/NetworkReachability.h"
#include "game/ads/Advertising.h"
#include "game/battle/SettingsPanel.h"
#include "game/core/ObjectPooling.h"
#include "game/hud/HudFixture.h"
#include "game/progression/FlyCoin.h"
#include "game/progression/ResultPanel.h"

namespace vx::testing {
namespace {

/// The HUD's result panel with its wheel, buttons and coin point, a pool of coins that stay
/// where they are spawned (no appearing animation starts their flight), and the settings overlay.
class ResultPanelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Build([&](Scene& s) {
            GameObject* poolObj = s.CreateObject("ObjectPooling");
            pool = poolObj->AddComponent<ObjectPooling>();
            ObjectTemplate coinTemplate;
            coinTemplate.name = "FlyCoin";
            coinTemplate.rectTransform = true;
            coinTemplate.build = [](GameObject& go) { go.AddComponent<FlyCoin>(); };
            pool->_objectToPool.push_back({"FlyCoin", coinTemplate, 30, {}});
            s.CreateObject("Advertising")->AddComponent<Advertising>();
        });
        panel = hud.result;
        claimLook = panel->claimBtnAnim;
        // Not the first level, unless a test says so: no automatic collect.
        level->currentChapter = 0;
        level->currentLevel = 3;
        level->currentGlobalLevel = 3;
    }

    void TearDown() override {
        NetworkReachability::SetOverride(std::nullopt);
        HudFixture::TearDown();
    }
    /// A network and a rewarded video ready, as the ad layer reports them.
    void VideoReady() {
        NetworkReachability::SetOverride(true);
        sdk.rewardedAvailable = true;
    }

    void PointAt(float degrees) { panel->stopper->SetLocalRotation(Quaternion::Euler(0, 0, degrees)); }

    /// The coins handed out so far: the amount each carries, in spawn order.
    std::vector<int> SpawnedCoins() const {
        std::vector<int> amounts;
        for (GameObject* go : pool->Entry("FlyCoin")->allObjects)
            if (go->activeSelf()) amounts.push_back(go->GetComponent<FlyCoin>()->moneyCount);
        return amounts;
    }

    /// Frames enough for the claim button's animator to follow the trigger the panel set.
    void LetTheClaimLookFollow() {
        engine.RunFrame(1.0 / 60);
        engine.RunFrame(1.0 / 60);
    }

    ObjectPooling* pool = nullptr;
    ResultPanel* panel = nullptr;
    Animator* claimLook = nullptr;  // the claim button's two looks, "Active" and "Unactive"
};

TEST(ResultWheel, SectorBoundsBelongToNeitherSide) {
    struct Case {
        float angle;
        int multiplier;
    };
    const Case cases[] = {{0, 2},      {5, 3},     {10, 2},     {10.01f, 2}, {46.5f, 2},  {46.6f, 5},
                          {82.3f, 5},  {82.4f, 2}, {117.9f, 2}, {118, 2},    {130, 3},    {154, 2},
                          {190.2f, 2}, {200, 2},   {225.8f, 2}, {240, 3},    {262.1f, 2}, {280, 2},
                          {297.7f, 2}, {300, 3},   {334.9f, 2}, {340, 3},    {359.9f, 3}, {360, 2}};
    for (const Case& c : cases) EXPECT_EQ(ResultPanel::MultiplierAtAngle(c.angle), c.multiplier) << c.angle;

    // Ten painted sectors: one x5, four x3, five x2 (the two rows at 0 degrees are one sector).
    int five = 0, three = 0, two = 0;
    for (const auto& s : ResultPanel::Sectors()) {
        if (s.from == 334.9f) continue;
        (s.multiplier == 5 ? five : s.multiplier == 3 ? three : two) += 1;
    }
    EXPECT_EQ(five, 1);
    EXPECT_EQ(three, 4);
    EXPECT_EQ(two, 5);
}

TEST_F(ResultPanelTest, EverySectorPaysItsOwnMultiplierAllTheWayInsideItsBounds) {
    for (const auto& s : ResultPanel::Sectors()) {
        for (int step = 1; step < 20; ++step) {
            const float angle = s.from + (s.to - s.from) * static_cast<float>(step) / 20.0f;
            EXPECT_EQ(ResultPanel::MultiplierAtAngle(angle), s.multiplier) << angle;
        }
        // Through the panel's own pointer, in the middle of the sector.
        PointAt((s.from + s.to) / 2);
        EXPECT_EQ(panel->GetWheelMultiplier(), s.multiplier) << (s.from + s.to) / 2;
    }
}

TEST_F(ResultPanelTest, PointerSpinsAndTheAmountsFollowTheSectorUnderIt) {
    game->wallet.Restore(game->wallet.Gold(), game->wallet.Visible(), 40);
    panel->spinSpeed = 0;
    PointAt(60);
    ui->ResultGame(ResultGameType::Win);
    EXPECT_EQ(panel->GetWheelMultiplier(), 5);
    LetTheClaimLookFollow();
    EXPECT_EQ(panel->winMoneyText->text, "200");
    EXPECT_EQ(panel->claimBtnText->text, "200");
    // No video can be shown on this machine: the claim takes its inactive look every frame.
    EXPECT_EQ(panel->claimBtn->sprite, "button-dim");
    EXPECT_TRUE(claimLook->IsInState("Unactive"));
    EXPECT_FALSE(claimLook->IsTriggerSet("Active"));

    panel->spinSpeed = 1;  // 900 degrees a second: 15 a frame
    const float before = panel->stopper->eulerAngles().z;
    engine.RunFrame(1.0 / 60);
    EXPECT_NEAR(panel->stopper->eulerAngles().z, before + 15, 0.05);
    Time::timeScale() = 0;  // paused: the pointer stands still
    engine.RunFrame(1.0 / 60);
    EXPECT_NEAR(panel->stopper->eulerAngles().z, before + 15, 0.05);
    Time::timeScale() = 1;
}

TEST_F(ResultPanelTest, PaidVideoCreditsTheExtraGoldOverTwentyFiveCoins) {
    struct Case {
        int battleGold;
        float angle;
        int extra;
        std::vector<int> coins;
    };
    std::vector<int> of103(24, 4);
    of103.push_back(7);
    const Case cases[] = {{103, 20, 103, of103}, {0, 60, 0, std::vector<int>(25, 0)}};
    for (const Case& c : cases) {
        game->wallet.Restore(1000, 1000, c.battleGold);
        panel->spinSpeed = 0;
        PointAt(c.angle);
        ui->ResultGame(ResultGameType::Lose);
        panel->CompleteAd();
        EXPECT_EQ(game->wallet.Gold(), 1000 + c.extra) << c.battleGold;  // credited at once
        EXPECT_TRUE(panel->isCollected);
        EXPECT_TRUE(panel->wheelParticles->activeSelf());
        EXPECT_FALSE(panel->noThanksBtn->activeSelf());
        EXPECT_FALSE(panel->claimBtn->gameObject->activeSelf());
        EXPECT_TRUE(panel->replayBtn->activeSelf());
        EXPECT_FALSE(panel->nextBtn->activeSelf());

        Run(0.45);
        EXPECT_TRUE(SpawnedCoins().empty()) << "coins wait half a second";
        Run(1.0);
        EXPECT_EQ(SpawnedCoins(), c.coins) << c.battleGold;
        // The figure under the wheel says what the wheel paid in all.
        EXPECT_EQ(panel->winMoneyText->text, std::to_string(c.battleGold + c.extra));
        // The coins burst from the panel's gold figure.
        const Vector3 from = panel->resultCoinsTr->position();
        for (GameObject* go : pool->Entry("FlyCoin")->allObjects) {
            if (!go->activeSelf()) continue;
            EXPECT_EQ(go->transform->parent(), ui->collectPanel);
            const Vector3 p = go->transform->position();
            EXPECT_TRUE(p.x >= from.x * 0.9f - 0.01f && p.x <= from.x * 1.1f + 0.01f) << p.x;
            EXPECT_TRUE(p.y >= from.y * 0.9f - 0.01f && p.y <= from.y * 1.1f + 0.01f) << p.y;
            go->SetActive(false);  // back to the pool for the next case
        }
        panel->ReplayLevel();
    }
}

TEST_F(ResultPanelTest, FirstLevelCollectsFiveTimesByItself) {
    level->currentLevel = 0;
    level->currentGlobalLevel = 0;
    game->wallet.Restore(500, 500, 30);
    panel->spinSpeed = 0.2f;  // 3 degrees a frame: the x5 sector cannot be jumped over
    PointAt(100);
    ui->ResultGame(ResultGameType::Win);
    EXPECT_FALSE(panel->noThanksBtn->activeSelf());
    EXPECT_FALSE(panel->claimBtn->gameObject->activeSelf());
    Run(0.45);
    EXPECT_FALSE(panel->isCollected) << "waits at least half a second";
    for (int i = 0; i < 60 * 30 && !panel->isCollected; ++i) engine.RunFrame(1.0 / 60);
    ASSERT_TRUE(panel->isCollected);
    EXPECT_EQ(panel->GetWheelMultiplier(), 5);
    EXPECT_EQ(game->wallet.Gold(), 500 + 4 * 30);  // with the battle's own 30: five times in all
    EXPECT_TRUE(panel->nextBtn->activeSelf());
    EXPECT_FALSE(panel->noThanksBtn->activeSelf());
}

TEST_F(ResultPanelTest, FailedVideoLetsTheWheelSpinAgainAndClaimWithoutVideoShowsTheNotice) {
    game->wallet.Restore(game->wallet.Gold(), game->wallet.Visible(), 10);
    ui->ResultGame(ResultGameType::Win);
    panel->Claim();  // no video can be shown on this machine
    EXPECT_TRUE(ui->noAdInfo->activeSelf());
    EXPECT_FALSE(panel->isCollected);

    panel->isCollected = true;  // as while a video plays
    const float stopped = panel->stopper->eulerAngles().z;
    Run(0.1);
    EXPECT_FLOAT_EQ(panel->stopper->eulerAngles().z, stopped);
    panel->FailAd();
    EXPECT_FALSE(panel->isCollected);
    Run(0.1);
    EXPECT_NE(panel->stopper->eulerAngles().z, stopped);
    EXPECT_TRUE(panel->noThanksBtn->activeSelf());
}

TEST_F(ResultPanelTest, LeavingAsksForAnInterstitialUnlessEarlyInTheChapterOrAfterTheWheelVideo) {
    struct Case {
        int levelInChapter;
        bool watchedVideo;
        ResultGameType type;
        const char* interstitial;  // null: none asked for
    };
    const Case cases[] = {{2, false, ResultGameType::Win, "Win_Level"},
                          {4, false, ResultGameType::Lose, "Lose_Level"},
                          {5, true, ResultGameType::Win, nullptr},
                          {0, false, ResultGameType::Win, nullptr},
                          {1, false, ResultGameType::Lose, nullptr}};
    sdk.interstitialReady = true;
    for (const Case& c : cases) {
        ads->time = MediationAds::INTERSTITIAL_PACING_SECONDS;  // pacing satisfied
        ads->lastInterstitial.clear();
        const int shown = sdk.interstitialShows;
        level->currentChapter = 1;  // never the first level of the game here
        level->currentLevel = c.levelInChapter;
        ui->ResultGame(c.type);
        if (c.watchedVideo) {
            panel->CompleteAd();
            panel->NextLevel();
        } else {
            panel->NoThanks();
        }
        EXPECT_TRUE(panel->isCompleted);
        EXPECT_FALSE(panel->gameObject->activeSelf());
        EXPECT_EQ(ads->lastInterstitial, c.interstitial ? c.interstitial : "") << c.levelInChapter;
        EXPECT_EQ(sdk.interstitialShows, shown + (c.interstitial ? 1 : 0)) << c.levelInChapter;
        sdk.events.interstitialClosed.Invoke();
    }
}

TEST_F(ResultPanelTest, ClaimPlaysAVideoThatPaysOnlyWhenWatched) {
    VideoReady();
    sdk.interstitialReady = true;
    ads->time = MediationAds::INTERSTITIAL_PACING_SECONDS;
    game->wallet.Restore(1000, 1000, 50);
    panel->spinSpeed = 0;
    PointAt(60);
    ui->ResultGame(ResultGameType::Win);
    LetTheClaimLookFollow();
    EXPECT_EQ(panel->claimBtn->sprite, "button");
    EXPECT_TRUE(claimLook->IsInState("Active"));
    EXPECT_FALSE(claimLook->IsTriggerSet("Unactive"));

    panel->Claim();
    EXPECT_EQ(sdk.rewardedShows, 1);
    EXPECT_EQ(ads->lastRewardedPlacement, "wheel_reward");
    EXPECT_TRUE(panel->isCollected) << "the pointer stops while the video plays";
    EXPECT_FALSE(game->canUseRewardAd);
    panel->Claim();
    EXPECT_EQ(sdk.rewardedShows, 1) << "one video at a time";

    // Closed early: nothing is paid, the wheel spins again and the claim can be pressed again.
    sdk.events.rewardedClosed.Invoke();
    EXPECT_FALSE(panel->isCollected);
    EXPECT_TRUE(game->canUseRewardAd);
    EXPECT_EQ(game->wallet.Gold(), 1000);
    EXPECT_TRUE(panel->claimBtn->gameObject->activeSelf());

    panel->Claim();
    EXPECT_EQ(sdk.rewardedShows, 2);
    sdk.events.rewarded.Invoke();
    sdk.events.rewardedClosed.Invoke();
    EXPECT_EQ(game->wallet.Gold(), 1000 + 50 * 5 - 50);
    EXPECT_TRUE(panel->isCollected);
    EXPECT_TRUE(panel->nextBtn->activeSelf());
    // A watched wheel video means no interstitial on leaving.
    const int interstitials = sdk.interstitialShows;
    panel->NextLevel();
    EXPECT_EQ(sdk.interstitialShows, interstitials);
}

TEST_F(ResultPanelTest, FreeWheelPaysAtOnceButStillNeedsTheAdCheck) {
    game->FreeWheel = true;
    game->wallet.Restore(0, 0, 10);
    panel->spinSpeed = 0;
    PointAt(130);  // x3
    ui->ResultGame(ResultGameType::Lose);
    panel->Claim();  // no network, no video
    EXPECT_FALSE(panel->isCollected);
    EXPECT_TRUE(ui->noAdInfo->activeSelf());
    VideoReady();
    panel->Claim();
    EXPECT_EQ(sdk.rewardedShows, 0);
    EXPECT_EQ(game->wallet.Gold(), 20);
    EXPECT_TRUE(panel->replayBtn->activeSelf());
}

// The claim carries the video mark exactly when it asks for a video: not with the free wheel, and
// not on the game's first level (where the claim is free too, though the automatic x5 is taken
// first and hides it).
TEST_F(ResultPanelTest, TheClaimShowsTheVideoMarkOnlyWhenItNeedsAVideo) {
    struct Case {
        const char* name;
        int chapter, levelInChapter, globalLevel;
        bool freeWheel, mark;
    };
    const Case cases[] = {{"first level", 0, 0, 0, false, false},
                          {"a later level", 0, 3, 3, false, true},
                          {"first level of a later loop", 0, 0, 30, false, true},
                          {"free wheel", 1, 2, 12, true, false}};
    Transform* mark = panel->claimBtn->transform->Find("Video");
    ASSERT_NE(mark, nullptr);
    for (const Case& c : cases) {
        panel->gameObject->SetActive(false);
        level->currentChapter = c.chapter;
        level->currentLevel = c.levelInChapter;
        level->currentGlobalLevel = c.globalLevel;
        game->FreeWheel = c.freeWheel;
        ui->ResultGame(ResultGameType::Win);
        EXPECT_EQ(mark->gameObject->activeSelf(), c.mark) << c.name;
    }
}

TEST_F(ResultPanelTest, SettingsOverTheResultKeepItAsItWas) {
    // A claim waiting for its video, a title shown: both survive the overlay.
    game->wallet.Restore(game->wallet.Gold(), game->wallet.Visible(), 10);
    ui->ResultGame(ResultGameType::Lose);
    panel->isCollected = true;
    panel->showResultInterstitial = false;
    settings->OpenSettings();
    EXPECT_FALSE(panel->gameObject->activeSelf());
    settings->CloseSettings();
    EXPECT_TRUE(panel->gameObject->activeSelf());
    EXPECT_TRUE(panel->isCollected);
    EXPECT_FALSE(panel->showResultInterstitial);
    EXPECT_TRUE(panel->loseTitle->activeSelf());
    EXPECT_FALSE(panel->winTitle->activeSelf());
    panel->ReplayLevel();

    // The first level: the overlay opened before the automatic collect and closed again; the
    // collect still happens once, with no buttons shown meanwhile.
    level->currentLevel = 0;
    level->currentGlobalLevel = 0;
    game->wallet.Restore(0, 0, 20);
    panel->spinSpeed = 0.2f;
    PointAt(100);
    ui->ResultGame(ResultGameType::Win);
    Run(0.2);
    settings->OpenSettings();
    Run(2);
    settings->CloseSettings();
    EXPECT_TRUE(panel->winTitle->activeSelf());
    EXPECT_FALSE(panel->noThanksBtn->activeSelf());
    for (int i = 0; i < 60 * 30 && !panel->isCollected; ++i) engine.RunFrame(1.0 / 60);
    ASSERT_TRUE(panel->isCollected);
    EXPECT_EQ(game->wallet.Gold(), 80);

    // Mid-burst: the coins not yet spawned still come after the overlay closes.
    Run(0.6);
    const size_t before = SpawnedCoins().size();
    ASSERT_GT(before, 0u);
    ASSERT_LT(before, 25u);
    settings->OpenSettings();
    settings->CloseSettings();
    EXPECT_EQ(game->wallet.Gold(), 80);  // not collected twice
    Run(1);
    const std::vector<int> coins = SpawnedCoins();
    EXPECT_EQ(coins.size(), 25u);
    int sum = 0;
    for (int v : coins) sum += v;
    EXPECT_EQ(sum, 80);
}

}  // namespace
}  // namespace vx::testing
