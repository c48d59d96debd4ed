#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "fixtures/BattleSceneFixture.h"
#include "game/ads/MediationAds.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/board/MergeSlot.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/ResultPanel.h"

namespace vx::testing {
namespace {

class MediationAdsTest : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        Build();
        level->currentLevel = 0;
    }

    bool Logged(const std::string& text) const {
        const auto& msgs = Log::Messages();
        return std::find(msgs.begin(), msgs.end(), text) != msgs.end();
    }
    int UnitsOnBoard(EntityType type, int lvl) const {
        int n = 0;
        for (const MergeSlot* slot : grid->_allGridSlots)
            n += slot && slot->entity && slot->entity->entityType == type && slot->entity->entityLevel == lvl;
        return n;
    }
};

TEST_F(MediationAdsTest, EverySceneLoadStartsTheServiceWhichThenPreloadsAnInterstitial) {
    EXPECT_EQ(MediationAds::Instance, ads);
    EXPECT_EQ(ads->gameObject->scene(), engine.scenes().persistentScene());
    ads->appId = "key-123";
    const int inits = sdk.inits;
    engine.scenes().sceneLoaded.Invoke(*scene);
    EXPECT_EQ(sdk.inits, inits + 1);
    EXPECT_EQ(sdk.validations, inits + 1);
    EXPECT_EQ(sdk.appKey, "key-123");

    const int loads = sdk.interstitialLoads;
    sdk.events.initCompleted.Invoke();
    EXPECT_TRUE(Logged("SDK INIT"));
    EXPECT_EQ(sdk.interstitialLoads, loads + 1);

    // The app's pause (a minimised window) reaches the service.
    Application::SetPaused(true);
    EXPECT_TRUE(sdk.paused);
    Application::SetPaused(false);
    EXPECT_FALSE(sdk.paused);
    EXPECT_EQ(sdk.pauses, 2);
}

TEST_F(MediationAdsTest, InterstitialsArePacedAtThirtySecondsOfGameTime) {
    sdk.interstitialReady = true;
    level->currentLevel = 3;
    Run(29.5);
    ads->ShowInterstitial("Win_Level");
    EXPECT_EQ(sdk.interstitialShows, 0);  // too early: silently skipped

    Time::timeScale() = 0;  // paused (settings or skill picker): the clock stands still
    Run(5);
    ads->ShowInterstitial("Win_Level");
    EXPECT_EQ(sdk.interstitialShows, 0);
    Time::timeScale() = 1;

    Run(0.6);
    ads->ShowInterstitial("Win_Level");
    EXPECT_EQ(sdk.interstitialShows, 1);

    // Only a closed mediated interstitial restarts the clock, and asks for the next one.
    const int loads = sdk.interstitialLoads;
    sdk.events.interstitialClosed.Invoke();
    EXPECT_EQ(sdk.interstitialLoads, loads + 1);
    ads->ShowInterstitial("Lose_Level");
    EXPECT_EQ(sdk.interstitialShows, 1);

    // Not ready when due: nothing shown, a load asked for, and the log says so.
    Run(30.5);
    sdk.interstitialReady = false;
    ads->ShowInterstitial("Lose_Level");
    EXPECT_EQ(sdk.interstitialShows, 1);
    EXPECT_EQ(sdk.interstitialLoads, loads + 2);
    EXPECT_TRUE(Logged("AD NOT READY"));
}

TEST_F(MediationAdsTest, BannerIsRemovedOnTheFirstTwoLevelsAndRequestedOnceFromTheThird) {
    Run(0.5);
    EXPECT_EQ(sdk.bannerLoads, 0);
    EXPECT_GE(sdk.bannerDestroys, 25);  // every frame on level 0
    EXPECT_TRUE(ads->oneTime);

    level->currentLevel = 2;
    Run(1);
    EXPECT_EQ(sdk.bannerLoads, 1);  // once, not every frame
    EXPECT_TRUE(ads->isShowing);
    EXPECT_FALSE(ads->oneTime);

    level->currentLevel = 1;  // a new chapter
    const int destroys = sdk.bannerDestroys;
    Run(0.1);
    EXPECT_GT(sdk.bannerDestroys, destroys);
    EXPECT_FALSE(ads->isShowing);

    level->currentLevel = 2;
    Run(0.5);
    EXPECT_EQ(sdk.bannerLoads, 2);
}

TEST_F(MediationAdsTest, MissingRewardedVideoIsAskedForEveryThreeSecondsOfGameTime) {
    level->currentLevel = 2;
    Run(10);
    EXPECT_EQ(sdk.rewardedLoads, 3);  // after 3, 6 and 9 s
    Time::timeScale() = 0;
    Run(10);
    EXPECT_EQ(sdk.rewardedLoads, 3);
    Time::timeScale() = 1;
    sdk.rewardedAvailable = true;  // a video in hand resets the wait
    Run(10);
    EXPECT_EQ(sdk.rewardedLoads, 3);
    EXPECT_EQ(ads->noAdTime, 0);
}

struct DispatchCase {
    friend void PrintTo(const DispatchCase& c, std::ostream* os) {
        *os << static_cast<int>(c.type) << (c.paid ? " paid" : " closed early");
    }
    AdRewardType type;
    bool paid;                 // the video was watched to the end
    int extraMoney;            // gold added
    int fighters, archers;     // level-1 units added
    int bonusUnits;            // level-3 archers added (the bonus offer)
    bool bonusPanelShown;      // the bonus panel after the video ended
    bool wheelStopped = true;  // the result screen's pointer (stopped by the claim)
};

class MediationAdsDispatchTest : public MediationAdsTest,
                                 public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(MediationAdsDispatchTest, PayoutAndCloseReachTheAskerByPurpose) {
    const DispatchCase& c = GetParam();
    GameObject* bonusObj = scene->CreateObject("BonusEntityPanel", nullptr, true);
    BonusEntityPanel* bonus = bonusObj->AddComponent<BonusEntityPanel>();
    ui->bonusEntityPanel = bonus;
    bonus->InitializeEntity(EntityType::Archer, 3);
    PreferenceStore::Instance().SetInt("RewardEntity_Archer", 2);
    game->wallet.Restore(100);
    resultPanel->isCollected = true;  // as a claim leaves it while its video plays
    sdk.rewardedAvailable = true;

    ads->ShowRewardedAd("placement", c.type);
    EXPECT_EQ(sdk.rewardedShows, 1);
    EXPECT_FALSE(game->canUseRewardAd);  // until the video ends
    if (c.paid) sdk.events.rewarded.Invoke();
    sdk.events.rewardedClosed.Invoke();
    EXPECT_TRUE(game->canUseRewardAd);

    EXPECT_EQ(game->wallet.Gold(), 100 + c.extraMoney);
    EXPECT_EQ(UnitsOnBoard(EntityType::Fighter, 1), c.fighters);
    EXPECT_EQ(UnitsOnBoard(EntityType::Archer, 1), c.archers);
    EXPECT_EQ(UnitsOnBoard(EntityType::Archer, 3), c.bonusUnits);
    EXPECT_EQ(bonusObj->activeSelf(), c.bonusPanelShown);
    // A paid bonus offer also consumes the stored side offer of its type.
    EXPECT_EQ(PreferenceStore::Instance().HasKey("RewardEntity_Archer"), c.bonusUnits == 0);
    EXPECT_EQ(ads->takeReward, c.paid && c.type == AdRewardType::MoneyWheel);
    EXPECT_EQ(resultPanel->isCollected, c.wheelStopped);

    if (c.extraMoney > 0) {
        // The HUD's money label catches up half a second later.
        EXPECT_EQ(game->wallet.Visible(), 100);
        Run(0.6);
        EXPECT_EQ(game->wallet.Visible(), 600);
        EXPECT_EQ(ui->moneyText->text, "600");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Purposes, MediationAdsDispatchTest,
    ::testing::Values(DispatchCase{AdRewardType::AddCoins, true, 500, 0, 0, 0, true},
                      DispatchCase{AdRewardType::AddCoins, false, 0, 0, 0, 0, true},
                      DispatchCase{AdRewardType::BuyFighter, true, 0, 2, 0, 0, true},
                      DispatchCase{AdRewardType::BuyFighter, false, 0, 0, 0, 0, true},
                      DispatchCase{AdRewardType::BuyArcher, true, 0, 0, 2, 0, true},
                      DispatchCase{AdRewardType::BuyArcher, false, 0, 0, 0, 0, true},
                      // The bonus panel hides on the close in both cases, after the payout too.
                      DispatchCase{AdRewardType::BonusEntity, true, 0, 0, 0, 1, false},
                      DispatchCase{AdRewardType::BonusEntity, false, 0, 0, 0, 0, false},
                      DispatchCase{AdRewardType::MoneyWheel, true, 0, 0, 0, 0, true},
                      // Closed early, the wheel spins again for another claim.
                      DispatchCase{AdRewardType::MoneyWheel, false, 0, 0, 0, 0, true, false}));

TEST_F(MediationAdsTest, ARewardedVideoPaysOnceAlsoAfterTheControllerIsSwitchedOffAndOn) {
    // Each switch on must not add a second listener to the service's payout.
    for (int i = 0; i < 3; ++i) {
        ads->gameObject->SetActive(false);
        ads->gameObject->SetActive(true);
        Run(0.1);
    }
    game->wallet.Restore(100);
    sdk.rewardedAvailable = true;
    ads->ShowRewardedAd("AddCoins", AdRewardType::AddCoins);
    sdk.events.rewarded.Invoke();
    sdk.events.rewardedClosed.Invoke();
    EXPECT_EQ(game->wallet.Gold(), 600) << "500 once";
    ads->ShowRewardedAd("get_fighter_reward", AdRewardType::BuyFighter);
    sdk.events.rewarded.Invoke();
    sdk.events.rewardedClosed.Invoke();
    EXPECT_EQ(UnitsOnBoard(EntityType::Fighter, 1), 2) << "two units once";
}

TEST_F(MediationAdsTest, VideoBoughtUnitsNeedAFreeCellEach) {
    const int cells = static_cast<int>(grid->_allGridSlots.size());
    for (int i = 0; i < cells - 1; ++i) AddPlayerUnit(EntityType::Archer, 5, i);
    sdk.rewardedAvailable = true;
    ads->ShowRewardedAd("get_fighter_reward", AdRewardType::BuyFighter);
    sdk.events.rewarded.Invoke();
    sdk.events.rewardedClosed.Invoke();
    EXPECT_EQ(UnitsOnBoard(EntityType::Fighter, 1), 1);
    EXPECT_TRUE(Logged("No empty cells to add: FighterLVL1"));
}

TEST_F(MediationAdsTest, RequestWithoutAVideoAsksForOneAndLeavesRewardsUsable) {
    ads->ShowRewardedAd("AddCoins", AdRewardType::AddCoins);
    EXPECT_EQ(sdk.rewardedShows, 0);
    EXPECT_EQ(sdk.rewardedLoads, 1);
    EXPECT_TRUE(Logged("AD NOT AVAILABLE"));
    // Nothing is under way, so the next offer may ask again.
    EXPECT_TRUE(game->canUseRewardAd);

    // A second request while a video plays finds none ready; the one playing still counts.
    sdk.onScreen = AdFormat::Rewarded;
    ads->ShowRewardedAd("AddCoins", AdRewardType::AddCoins);
    EXPECT_FALSE(game->canUseRewardAd);
    sdk.events.rewardedClosed.Invoke();
    EXPECT_TRUE(game->canUseRewardAd);
}

TEST_F(MediationAdsTest, SecondControllerStaysOutOfTheWay) {
    GameObject* again = scene->CreateObject("Ads2");
    MediationAds* second = again->AddComponent<MediationAds>();
    EXPECT_EQ(MediationAds::Instance, ads);
    EXPECT_FALSE(again->activeSelf());
    sdk.rewardedAvailable = true;
    const int before = game->wallet.Gold();
    ads->ShowRewardedAd("AddCoins", AdRewardType::AddCoins);
    sdk.events.rewarded.Invoke();
    EXPECT_EQ(game->wallet.Gold(), before + 500);  // paid once, not once per controller
    (void)second;
}

}  // namespace
}  // namespace vx::testing
