/*
 * Presses the two buy buttons on a real board and checks what a purchase costs, where the unit
 * lands and how each button looks, with a fake ad service standing behind the rewarded offer. A
 * price is worked out from the balance table broadcast through DebugBalance and from a buy count
 * stored per unit type, so tests steer it by broadcasting a table or writing the count. OnBuy
 * takes the gold, places a level 1 unit and raises the count. Looks are decided during a frame, so
 * tests that check them run Frame() after changing gold, level or board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/NetworkReachability.h"
#include "fixtures/FakeMediationSdk.h"
#include "game/ads/Advertising.h"
#include "game/ads/MediationAds.h"
#include "game/board/BoardFixture.h"
#include "game/board/BuyEntityButton.h"
#include "game/board/TutorialController.h"
#include "game/board/TutorialMergeHand.h"
#include "game/core/DebugBalance.h"

namespace vx::testing {
namespace {

/// The ad service the tests drive; a base of its own so that it outlives the scene's ad
/// controller, which lets go of it when the scene goes.
struct WithFakeAds {
    // Base classes are built in the order they are listed and destroyed in reverse, so WithFakeAds
    // has to stay ahead of BoardFixture in the test class. With the two swapped, sdk would be gone
    // while the fixture is still being taken down.
    FakeMediationSdk sdk;
};

/// The two buy buttons, each with its four panels, price label and image, on a real board.
class BuyEntityButtonTest : public WithFakeAds, public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        MediationSdk::SetAgent(&sdk);  // in the fixture's session, which the base was made before
        // Everything the buttons refer to is made inside this one callback, so that the notices,
        // the tutorial and the ad controller are in place before the first frame runs.
        Build([this](Scene& s) {
            GameObject* hud = s.CreateObject("HUD", nullptr, true);
            fighter = MakeButton(s, hud, "BuyFighterButton", EntityType::Fighter);
            archer = MakeButton(s, hud, "BuyArcherButton", EntityType::Archer);
            ui->noAdInfo = s.CreateObject("NoAdInfo", hud->transform, true);
            // The three notices start hidden, so a notice found active later was shown by a press.
            ui->noAdInfo->SetActive(false);
            ui->noEmptyCellsInfo = s.CreateObject("NoEmptyCellsInfo", hud->transform, true);
            ui->noEmptyCellsInfo->SetActive(false);
            ui->notEnoughGoldInfo = s.CreateObject("NotEnoughGoldInfo", hud->transform, true);
            ui->notEnoughGoldInfo->SetActive(false);
            tutorial = s.CreateObject("Tutorial")->AddComponent<TutorialController>();
            GameObject* handObj = s.CreateObject("MergeHand", hud->transform, true);
            handObj->SetActive(false);
            hand = handObj->AddComponent<TutorialMergeHand>();
            tutorial->mergeHand = hand;
            ads = s.CreateObject("Ads")->AddComponent<MediationAds>();
            s.CreateObject("Advertising")->AddComponent<Advertising>();
        });
        // With this key set, purchases in the other tests run without the tutorial; the tutorial
        // test deletes it again to bring the purchase step back.
        PreferenceStore::Instance().SetInt("first_tutorial", 1);
        game->wallet.Restore(600);
        // Cells 0 and 1 are taken from the start, so the first unit bought lands in cell 2.
        // Several tests count on that number.
        Put(EntityType::Fighter, 1, 0);
        Put(EntityType::Archer, 1, 1);
        Frame();
    }

    void TearDown() override {
        // The override is a static setting and would otherwise carry over into the next test.
        NetworkReachability::SetOverride(std::nullopt);
        BoardFixture::TearDown();
    }

    // The image sits on the button object itself, while the label and the four panels are children
    // with objects of their own. That lets the price or a panel be hidden without hiding the
    // button.
    static BuyEntityButton* MakeButton(Scene& s, GameObject* hud, const char* name, EntityType type) {
        GameObject* go = s.CreateObject(name, hud->transform, true);
        auto* b = go->AddComponent<BuyEntityButton>();
        b->_type = type;
        b->_activeSprite = "buy-on";
        b->_unactiveSprite = "buy-off";
        b->_img = go->AddComponent<Image>();
        b->_priceText = s.CreateObject("Price", go->transform, true)->AddComponent<Label>();
        b->_activePanel = s.CreateObject("Active", go->transform, true);
        b->_unactivePanel = s.CreateObject("Unactive", go->transform, true);
        b->_adActivePanel = s.CreateObject("AdActive", go->transform, true);
        b->_adUnactivePanel = s.CreateObject("AdUnactive", go->transform, true);
        return b;
    }

    // Fills whatever is empty among cells 0 to 14 and leaves occupied cells as they are. Straight
    // after SetUp it adds 13 units, and on a full board it does nothing.
    void FillBoard() {
        for (int i = 0; i < 15; ++i)
            if (!Unit(i)) Put(EntityType::Fighter, 5, i);
    }
    // Reads the stored count rather than anything held by the button; a type that was not bought
    // yet has no key and reads as 0.
    static int Count(EntityType type) {
        return PreferenceStore::Instance().GetInt(BuyEntityButton::BuyCountKey(type), 0);
    }
    // Returns the panel that is switched on, or null if none is, which then fails the caller's
    // comparison. A second active panel fails here. The check is an EXPECT because a gtest ASSERT
    // cannot be used in a function that returns a value.
    static GameObject* ShownPanel(const BuyEntityButton* b) {
        GameObject* shown = nullptr;
        for (GameObject* p : {b->_activePanel, b->_unactivePanel, b->_adActivePanel, b->_adUnactivePanel}) {
            if (!p->activeSelf()) continue;
            EXPECT_EQ(shown, nullptr) << "only one panel at a time";
            shown = p;
        }
        return shown;
    }

    BuyEntityButton* fighter = nullptr;
    BuyEntityButton* archer = nullptr;
    TutorialController* tutorial = nullptr;
    TutorialMergeHand* hand = nullptr;
    MediationAds* ads = nullptr;
};

// The first unit costs the base price, and from then on the exponent is the buy count plus one, so
// the first power is skipped: 50 after no purchase, 50 x 1.08^2 = 58.32, shown as 58, after one,
// and 50 x 1.08^3 = 62.99, shown as 63, after two.
TEST_F(BuyEntityButtonTest, PriceRisesWithTheBuyCountFromTheSecondPowerOn) {
    const int expected[] = {50, 58, 63, 68, 73, 79};
    for (int n = 0; n < 6; ++n) {
        PreferenceStore::Instance().SetInt("FighterBuyCount", n);
        // Writing the count to the store does not reprice the button here; UpdatePrice has to read
        // it again.
        fighter->UpdatePrice();
        EXPECT_EQ(fighter->_currentPrice, expected[n]) << n;
        EXPECT_EQ(fighter->_priceText->text, std::to_string(expected[n]));
    }
    // The table replaces base and coefficient at once; the base is rounded half to even.
    PreferenceStore::Instance().SetInt("FighterBuyCount", 0);
    // Both buttons listen to the broadcast and reprice themselves, which is why no UpdatePrice
    // call comes before the checks. 62.5 lies halfway and goes to the even 62.
    DebugBalance::onLoaded().Invoke(BalanceTable{{"BASE PRICE", 62.5f}, {"PRICE COEFFICIENT", 1.5f}});
    EXPECT_EQ(fighter->_basePrice, 62);
    EXPECT_EQ(fighter->_currentPrice, 62);
    EXPECT_EQ(archer->_currentPrice, 62);
    PreferenceStore::Instance().SetInt("ArcherBuyCount", 1);
    archer->UpdatePrice();
    EXPECT_EQ(archer->_currentPrice, 140);  // 62 x 1.5^2 = 139.5, half to even
}

// Each type keeps its own count and therefore its own price: three fighters cost 50, 58 and 63
// while the archer stays at 50 until an archer is bought.
TEST_F(BuyEntityButtonTest, BuyingPaysPlacesCountsAndRaisesOnlyItsOwnPrice) {
    fighter->OnBuy();
    EXPECT_EQ(game->wallet.Gold(), 550);
    EXPECT_EQ(game->wallet.Visible(), 550);
    ASSERT_NE(Unit(2), nullptr);
    EXPECT_EQ(Unit(2)->entityType, EntityType::Fighter);
    EXPECT_EQ(Unit(2)->entityLevel, 1);
    EXPECT_EQ(ActiveCount("CloudVFX"), 1);
    EXPECT_EQ(Count(EntityType::Fighter), 1);
    EXPECT_EQ(fighter->_currentPrice, 58);
    EXPECT_EQ(archer->_currentPrice, 50);

    fighter->OnBuy();
    fighter->OnBuy();
    EXPECT_EQ(game->wallet.Gold(), 550 - 58 - 63);
    EXPECT_EQ(Count(EntityType::Fighter), 3);
    EXPECT_EQ(Count(EntityType::Archer), 0);
    EXPECT_EQ(archer->_currentPrice, 50);
    archer->OnBuy();
    // Two units were there at the start and three fighters took cells 2 to 4, so the archer gets
    // cell 5.
    EXPECT_EQ(Unit(5)->entityType, EntityType::Archer);
    EXPECT_EQ(archer->_currentPrice, 58);
    EXPECT_EQ(fighter->_currentPrice, 68);
}

// Runs every price case against four purses. The rows reach both ends of the range: 2^30 still
// fits in an int and is shown as it is, while 2^31 does not fit and becomes the cap. A coefficient
// of 0.5 after 1000 purchases shrinks the price to 0, and a count of -5 is priced like 0.
TEST_F(BuyEntityButtonTest, PricesStayWithinZeroAndTheCapAndAPurchaseNeverTakesGoldBelowZero) {
    // Steep sheets, hand-edited buy counts and long games: the price is never negative and a
    // purse that buys is never wrapped or below 0.
    struct Case {
        float coefficient;
        float base;
        int buyCount;
        int price;  // the price shown, or -1 where only its bounds are known
    };
    constexpr int CAP = BuyEntityButton::MAX_PRICE;
    const Case cases[] = {
        {1.08f, 50, 5, 79},
        {1.08f, 50, 228, -1},
        {1.08f, 50, 400, CAP},
        {1.08f, 50, 100000, CAP},
        {1.08f, 50, 2147483647, CAP},
        {1.08f, 50, -5, 50},
        {1e9f, 50, 0, 50},
        {1e9f, 50, 1, CAP},
        {1e9f, 1e9f, 0, 1000000000},
        {1e9f, 1e9f, 3, CAP},
        {1.0f, 1e9f, 100000, 1000000000},
        {0.5f, 50, 1000, 0},
        {2.0f, 1, 29, 1073741824},
        {2.0f, 1, 30, CAP},
    };
    for (const Case& c : cases) {
        const std::string what = ::testing::PrintToString(c.coefficient) + " x " +
                                 ::testing::PrintToString(c.base) + " after " + std::to_string(c.buyCount);
        DebugBalance::onLoaded().Invoke(
            BalanceTable{{"BASE PRICE", c.base}, {"PRICE COEFFICIENT", c.coefficient}});
        // An empty purse buys only at price 0, and 49 is one short of the usual 50. A billion pays
        // exactly for the rows priced at a billion, and the largest int can pay any price, the cap
        // included.
        for (int gold : {0, 49, 1000000000, 2147483647}) {
            // Emptying the board first means that an entity count of 1 after the press can only be
            // the unit just bought.
            grid->ClearGrid();
            // The count is written anew for each purse, because a purchase in the previous pass
            // has raised it.
            PreferenceStore::Instance().SetInt("FighterBuyCount", c.buyCount);
            fighter->UpdatePrice();
            const int price = fighter->_currentPrice;
            EXPECT_GE(price, 0) << what;
            if (c.price >= 0) {
                EXPECT_EQ(price, c.price) << what;
            }
            EXPECT_EQ(fighter->_priceText->text, std::to_string(price)) << what;
            game->wallet.Restore(gold);
            Frame();
            fighter->OnBuy();
            EXPECT_GE(game->wallet.Gold(), 0) << what << ", gold " << gold;
            const bool bought = grid->GetEntityCount() == 1;
            // Having exactly the price is enough, and a refused press must leave the purse
            // untouched.
            EXPECT_EQ(bought, gold >= price) << what << ", gold " << gold;
            EXPECT_EQ(game->wallet.Gold(), bought ? gold - price : gold) << what << ", gold " << gold;
            // The count goes on from where it was held, never wrapping past the largest int.
            if (bought) {
                // A count of -5 is held at 0 and stored as 1, and the largest int is held one
                // below MAX_BUY_COUNT and stored as MAX_BUY_COUNT.
                EXPECT_EQ(Count(EntityType::Fighter),
                          std::clamp(c.buyCount, 0, BuyEntityButton::MAX_BUY_COUNT - 1) + 1)
                    << what;
            }
        }
    }
}

// Nothing is bought while the board is busy, full or the gold short; the last two are the
// player's own refusals and say why on screen (a busy board is over in a moment).
TEST_F(BuyEntityButtonTest, NoPurchaseWhileTheBoardIsBusyFullOrTheGoldShort) {
    struct Case {
        const char* name;
        bool canMove, isDrag;
        int gold;
        bool full;
        const char* notice;  // the notice shown, or null
    };
    // The order of the rows matters: the board is not emptied between them, so those with a full
    // board come last. The last row shows that a full board is reported ahead of missing gold.
    const Case cases[] = {{"drop animating", false, false, 600, false, nullptr},
                          {"unit held", true, true, 600, false, nullptr},
                          {"gold short", true, false, 49, false, "NotEnoughGoldInfo"},
                          {"board full", true, false, 600, true, "NoEmptyCellsInfo"},
                          {"board full, gold short", true, false, 49, true, "NoEmptyCellsInfo"}};
    for (const Case& c : cases) {
        grid->canMove = c.canMove;
        grid->isDrag = c.isDrag;
        game->wallet.Restore(c.gold);
        if (c.full) FillBoard();
        ui->noEmptyCellsInfo->SetActive(false);
        ui->notEnoughGoldInfo->SetActive(false);
        // Taken after FillBoard, so that the filling itself is not mistaken for a purchase.
        const int units = grid->GetEntityCount();
        // No frame runs between setting the purse and this press, so the refusal has to hold for
        // the gold and board as they are at that moment.
        fighter->OnBuy();
        EXPECT_EQ(game->wallet.Gold(), c.gold) << c.name;
        EXPECT_EQ(grid->GetEntityCount(), units) << c.name;
        EXPECT_EQ(Count(EntityType::Fighter), 0) << c.name;
        // Both notices are compared in every row, so showing the wrong one fails as surely as
        // showing none.
        for (GameObject* notice : {ui->noEmptyCellsInfo, ui->notEnoughGoldInfo})
            EXPECT_EQ(notice->activeSelf(), c.notice && notice->name == c.notice)
                << c.name << ": " << notice->name;
    }
}

// Enough gold gives the buying look whatever the level or the board. When gold is short, global
// level 0 greys the price out, while later levels put the ad panels in its place and hide the
// price label.
TEST_F(BuyEntityButtonTest, FourLooksDecidedEveryFrame) {
    struct Case {
        const char* name;
        int gold, globalLevel;
        bool full;
        BuyEntityButton::DisplayState state;
        const char* sprite;
        bool priceShown;
        Color priceColor;
    };
    using S = BuyEntityButton::DisplayState;
    const Case cases[] = {
        {"affordable", 50, 0, false, S::Active, "buy-on", true, BuyEntityButton::PRICE_WHITE},
        {"affordable later", 600, 4, true, S::Active, "buy-on", true, BuyEntityButton::PRICE_WHITE},
        {"short on the first level", 49, 0, false, S::Unactive, "buy-off", true, BuyEntityButton::PRICE_GREY},
        // No rewarded video can be shown on this machine: the offer stays unavailable.
        {"short later", 49, 1, false, S::AdUnactive, "buy-off", false, BuyEntityButton::PRICE_GREY},
        {"short later, board full", 0, 7, true, S::AdUnactive, "buy-off", false, BuyEntityButton::PRICE_GREY},
    };
    for (const Case& c : cases) {
        game->wallet.Restore(c.gold);
        level->currentGlobalLevel = c.globalLevel;
        if (c.full) FillBoard();
        // The look follows gold, level and board only when a frame runs, so all three are set
        // before it.
        Frame();
        EXPECT_EQ(fighter->state(), c.state) << c.name;
        GameObject* shown = ShownPanel(fighter);
        EXPECT_EQ(shown, c.state == S::Active     ? fighter->_activePanel
                         : c.state == S::Unactive ? fighter->_unactivePanel
                         : c.state == S::AdActive ? fighter->_adActivePanel
                                                  : fighter->_adUnactivePanel)
            << c.name;
        EXPECT_EQ(fighter->_img->sprite, c.sprite) << c.name;
        EXPECT_EQ(fighter->_priceText->gameObject->activeSelf(), c.priceShown) << c.name;
        EXPECT_EQ(fighter->_priceText->color, c.priceColor) << c.name;
    }
}

// With no purchase possible, a press explains the offer instead. The second half fills the board
// while there is still no video, and the full board is then the reason given.
TEST_F(BuyEntityButtonTest, PressingTheUnavailableOfferSaysWhy) {
    game->wallet.Restore(10);
    level->currentGlobalLevel = 3;
    Frame();
    archer->OnBuy();  // cells free, but no video
    EXPECT_TRUE(ui->noAdInfo->activeSelf());
    EXPECT_FALSE(ui->noEmptyCellsInfo->activeSelf());
    // Hidden by hand, so that the later check shows the second press did not bring it up again.
    ui->noAdInfo->SetActive(false);

    FillBoard();
    Frame();
    archer->OnBuy();
    EXPECT_TRUE(ui->noEmptyCellsInfo->activeSelf());
    EXPECT_FALSE(ui->noAdInfo->activeSelf());
    EXPECT_EQ(game->wallet.Gold(), 10);
    EXPECT_EQ(Count(EntityType::Archer), 0);
}

// The offer needs a network, a loaded video and a free cell together. With one cell left, the
// reward of two units places the first and drops the second, and neither gold, count nor price
// moves.
TEST_F(BuyEntityButtonTest, RewardedOfferAddsTwoFreeUnitsAsFarAsCellsAllow) {
    NetworkReachability::SetOverride(true);
    sdk.rewardedAvailable = true;
    game->wallet.Restore(10);
    level->currentGlobalLevel = 3;
    FillBoard();
    Frame();
    EXPECT_EQ(archer->state(), BuyEntityButton::DisplayState::AdUnactive) << "no free cell, no offer";
    // Frees the cell by hand: the body is switched off and the cell forgets it. With only the
    // first step, the cell would still hold its entity.
    Cell(14)->entity->gameObject->SetActive(false);
    Cell(14)->entity = nullptr;  // one free cell
    Frame();
    ASSERT_EQ(archer->state(), BuyEntityButton::DisplayState::AdActive);
    EXPECT_EQ(archer->_img->sprite, "buy-on");
    EXPECT_FALSE(archer->_priceText->gameObject->activeSelf());

    archer->OnBuy();
    EXPECT_EQ(sdk.rewardedShows, 1);
    EXPECT_EQ(ads->lastRewardedPlacement, "get_archer_reward");
    EXPECT_EQ(ads->rewardType, AdRewardType::BuyArcher);
    EXPECT_EQ(game->wallet.Gold(), 10) << "nothing is paid";
    // Plays the part of the ad service after the show: the reward is reported first, then the
    // closing of the video. The unit is looked for after both.
    sdk.events.rewarded.Invoke();
    sdk.events.rewardedClosed.Invoke();
    ASSERT_NE(Unit(14), nullptr);
    EXPECT_EQ(Unit(14)->entityType, EntityType::Archer);
    EXPECT_EQ(Unit(14)->entityLevel, 1);
    EXPECT_TRUE(Logged("No empty cells to add: ArcherLVL1")) << "the second unit finds no cell";
    EXPECT_EQ(Count(EntityType::Archer), 0) << "a free unit is not a purchase";
    EXPECT_EQ(archer->_currentPrice, 50);
    EXPECT_EQ(game->wallet.Gold(), 10);

    fighter->OnBuy();  // the board is full again: the offer says why
    EXPECT_TRUE(ui->noEmptyCellsInfo->activeSelf());
    EXPECT_EQ(sdk.rewardedShows, 1);
}

// A purchase at step 0 moves the tutorial on and gives the merge hand its second unit. The hand's
// first unit is set by the test, so only the target comes from the purchase.
TEST_F(BuyEntityButtonTest, TheTutorialsPurchaseStepAdvancesBeforeTheUnitLands) {
    PreferenceStore::Instance().DeleteKey("first_tutorial");
    tutorial->_currentStep = 0;
    hand->firstEntity = Unit(0);
    fighter->OnBuy();
    EXPECT_EQ(tutorial->GetCurrentStep(), 1);
    EXPECT_TRUE(hand->gameObject->activeSelf());
    EXPECT_EQ(hand->secondEntity, Unit(2)) << "the bought unit is the merge hand's target";
    // Another purchase at step 1 must not skip ahead.
    fighter->OnBuy();
    EXPECT_EQ(tutorial->GetCurrentStep(), 1) << "only step 0 is advanced by a purchase";
}

}  // namespace
}  // namespace vx::testing
