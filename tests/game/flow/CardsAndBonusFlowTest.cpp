/*
 * Plays the game through the harness's text commands and follows a new card from the merge that
 * makes it to the offer, side button and badges it leads to. Closing the new card of a level-3
 * unit offers a level-2 one; a claim pays out after a video, while a declined offer waits in a
 * side button and in a preference that outlives the run. State() returns a snapshot, so the tests
 * take it again after a command changes something. Setting first_tutorial before the game scene
 * comes up skips the tutorial, whose locked buttons would otherwise refuse the presses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/platform/MediationSdk.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "fixtures/BundledBalance.h"
#include "fixtures/GameHarness.h"
#include "game/battle/GameController.h"
#include "game/battle/UIController.h"
#include "game/board/MergeGrid.h"
#include "game/board/TutorialController.h"
#include "game/board/TutorialMergeHand.h"
#include "game/core/GameEnvironment.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveFile.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/BonusEntityReward.h"
#include "game/progression/BonusEntityRewardButton.h"
#include "game/progression/CardInfoPanel.h"
#include "game/progression/CollectionCard.h"
#include "game/progression/CollectionPanel.h"

namespace vx {
namespace {

using nlohmann::json;

// Collects the names in a set, so a test can compare the complete choice without regard to order.
// Two buttons of one name would count once.
std::set<std::string> Pressable(const json& state) {
    std::set<std::string> names;
    for (const json& b : state["buttons"])
        if (b["interactable"].get<bool>()) names.insert(b["name"].get<std::string>());
    return names;
}

bool SaveOnDisk(const GameHarness& game) {
    // Flushed first, so that a write still on its way counts: false then means that no save was
    // made.
    SaveFile::Flush();
    return std::filesystem::exists(game.dataDir() / "SaveData.dat");
}

// Pooled objects stay in the list and are switched on and off, so the active ones are those in use
// now. The name has to be an entry of the pool.
int ActiveInPool(const char* name) {
    int n = 0;
    for (GameObject* go : ObjectPooling::Instante->Entry(name)->allObjects) n += go->activeSelf() ? 1 : 0;
    return n;
}

/// A player past the tutorial with a level-3 fighter just made: the fighters bought and merged
/// 1+1 -> 2 twice, then 2+2 -> 3. Leaves the new card of the level-3 fighter on screen.
// Gold of the test's own for the purchases it makes, whatever the bundled start gold.
void GiveGold(int gold) {
    // Restore replaces the gold and the HUD's figure with this amount; it does not add to them.
    GameController::Instante->wallet.Restore(gold);
}

// Expects a new game's board, with a fighter on cell 0 and an archer on cell 1, so the purchases
// fill cells 2 to 4. A failed ASSERT in here leaves only this helper, and the calling test goes
// on.
void MakeALevelThreeFighter(GameHarness& game) {
    GiveGold(1000);
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");  // cell 2
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");  // cell 3
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");  // cell 4
    ASSERT_EQ(game.Command("drag 2 0"), "ok");
    // The first level-2 fighter has opened its card, and the board takes no drags under it. The
    // merge of cells 4 and 3 opens none, since level 2 is already known.
    ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
    ASSERT_EQ(game.Command("drag 4 3"), "ok");
    ASSERT_EQ(game.Command("drag 3 0"), "ok");
}

// Runs frames until a rewarded video can be played. It returns false when the limit passes first,
// which is why the tests assert on it before pressing a claim.
bool VideoReady(GameHarness& game) {
    return game.RunUntil([] { return MediationSdk::Agent().IsRewardedVideoAvailable(); }, 10);
}

TEST(CardsAndBonusFlowTest, ANewPlayerIsLedThroughPurchaseMergeAndFightAndOnlyThenSaved) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    json s = game.State();
    EXPECT_EQ(s["tutorial"], 0);
    EXPECT_EQ(Pressable(s), std::set<std::string>{"BuyFighterButton"}) << s["buttons"].dump();
    // A locked button answers with an error instead of "ok", so a press cannot slip past the
    // tutorial's order.
    EXPECT_EQ(game.Command("press BuyArcherButton"), "error: BuyArcherButton is not interactable");
    // Locked buttons look locked: greyed until the tutorial opens them.
    Image* fightImage = TutorialController::Instante->_startFightBtn->gameObject->GetComponent<Image>();
    // Kept as a copy, because the image's own colour changes once the button opens.
    const Color lockedLook = fightImage->color;
    // Red and green almost equal stand for grey here; the same image is checked for clearly more
    // green later.
    EXPECT_NEAR(lockedLook.r, lockedLook.g, 0.05f);

    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    s = game.State();
    EXPECT_EQ(s["tutorial"], 1);
    EXPECT_TRUE(Pressable(s).empty()) << s["buttons"].dump();
    // The hand drags from the unit on cell 0 to the unit just bought (cell 2).
    TutorialMergeHand* hand = TutorialController::Instante->mergeHand;
    MergeGrid* grid = MergeGrid::Instante;
    EXPECT_TRUE(hand->gameObject->activeInHierarchy());
    // Compares the units themselves and not their cells: the start units fill 0 and 1, so the
    // purchase stands on 2.
    EXPECT_EQ(hand->firstEntity, grid->_allGridSlots[0]->entity);
    EXPECT_EQ(hand->secondEntity, grid->_allGridSlots[2]->entity);

    ASSERT_EQ(game.Command("drag 2 0"), "ok");
    s = game.State();
    EXPECT_EQ(s["tutorial"], 2);
    EXPECT_FALSE(hand->gameObject->activeInHierarchy());
    // The buttons are already open in the snapshot above, but the colour follows a frame later.
    game.Frames(1);
    EXPECT_GT(fightImage->color.g, lockedLook.g + 0.2f) << "FIGHT is green again";
    for (const char* name : {"FightButton", "CollectionButton", "SettingsButton", "BuyFighterButton",
                             "BuyArcherButton", "GameModesButton", "RewardButton"})
        EXPECT_TRUE(Pressable(s).count(name)) << name;
    // The merge made the first level-2 fighter: its new card is on screen.
    EXPECT_EQ(s["cards"]["view"], json::parse(R"({"type":"Fighter","level":2,"isNew":true})"));
    // The card has to be closed before the fight can be started. Closing it must not cause a save
    // either.
    ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
    EXPECT_FALSE(SaveOnDisk(game)) << "nothing is saved before the first fight";

    ASSERT_EQ(game.Command("press FightButton"), "ok");
    // Starting the fight ends the tutorial for good: the preference turns to 1 and the state
    // reports -1 in place of a step.
    EXPECT_EQ(game.Command("pref-get first_tutorial"), "1");
    EXPECT_EQ(game.State()["tutorial"], -1);
    ASSERT_EQ(game.Command("wait-for gameState Result 120"), "ok");
    EXPECT_TRUE(SaveOnDisk(game)) << "from the first fight on the game saves";
}

TEST(CardsAndBonusFlowTest, TheFirstMergeToALevelOpensItsNewCardOnceAndLevelThreeOffersLevelTwo) {
    GameHarness game;
    game.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(game.WaitForGameScene());
    GiveGold(1000);
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    ASSERT_EQ(game.Command("press BuyFighterButton"), "ok");
    ASSERT_EQ(game.Command("drag 2 0"), "ok");
    json s = game.State();
    EXPECT_EQ(s["cards"]["view"], json::parse(R"({"type":"Fighter","level":2,"isNew":true})"));
    CardInfoPanel* view = UIController::Instante->collectionPanel->cardInfoPanel;
    EXPECT_EQ(view->buttonText->text, "Get it!");
    EXPECT_TRUE(view->newCardTitle->activeSelf());
    // No server is set up, so the bundled sheets are what the game reads too, and the expected
    // figure follows them when they are tuned.
    EXPECT_EQ(view->damageText->text, std::to_string(BundledBalanceInt("FighterLVL2Damage")));
    ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
    // The card flies home; a level-2 card makes no offer.
    EXPECT_EQ(ActiveInPool("FlyCard"), 1);
    EXPECT_EQ(game.State()["bonus"]["offer"], nullptr);
    // Long enough for the flight to end, so a card still active afterwards would mean that it was
    // not handed back.
    game.Command("wait 1.2");
    EXPECT_EQ(ActiveInPool("FlyCard"), 0) << "the flying card goes back to the pool on arrival";

    // A second level-2 fighter is no news.
    ASSERT_EQ(game.Command("drag 4 3"), "ok");
    s = game.State();
    EXPECT_EQ(s["cards"]["view"], nullptr);
    EXPECT_EQ(s["cards"]["new"]["Fighter"], 1);

    ASSERT_EQ(game.Command("drag 3 0"), "ok");
    EXPECT_EQ(game.State()["cards"]["view"], json::parse(R"({"type":"Fighter","level":3,"isNew":true})"));
    // The board waits under the card: a drag there moves nothing.
    ASSERT_EQ(game.Command("drag 1 5"), "ok");
    // The drag answers "ok" although nothing moved, so the board itself has to be checked: the
    // archer is still on cell 1.
    EXPECT_EQ(game.State()["board"][1], json::parse(R"({"cell":1,"type":"Archer","level":1})"));
    ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
    s = game.State();
    // The offer is one level below the new card: level 3 brings a level-2 unit of the same kind.
    EXPECT_EQ(s["bonus"]["offer"], json::parse(R"({"type":"Fighter","level":2})"));
    BonusEntityPanel* offer = BonusEntityPanel::Find();
    EXPECT_EQ(offer->entityImage->sprite, "portrait-fighter-2");
    EXPECT_EQ(offer->damageText->text, std::to_string(BundledBalanceInt("FighterLVL2Damage")));
    EXPECT_EQ(offer->healthText->text, std::to_string(BundledBalanceInt("FighterLVL2Health")));

    // Claimed: the video pays out and the unit stands on the first free cell.
    ASSERT_TRUE(VideoReady(game));
    // The panel needs a frame to notice the video before its button changes its look.
    game.Frames(1);
    EXPECT_EQ(offer->claimBtn->sprite, "button") << "the claim looks usable once a video is ready";
    ASSERT_EQ(game.Command("press BonusClaimButton"), "ok");
    ASSERT_EQ(game.Command("ad complete"), "ok");
    game.Frames(2);
    s = game.State();
    EXPECT_EQ(s["bonus"]["offer"], nullptr);
    // The merges left the level-3 fighter on cell 0 and the archer on cell 1, so the first free
    // cell is 2.
    EXPECT_EQ(s["board"][2], json::parse(R"({"cell":2,"type":"Fighter","level":2})"));
    // Nothing waits at the side: a claimed offer is used up, unlike a declined one.
    EXPECT_EQ(s["bonus"]["side"], json::parse(R"({"Fighter":null,"Archer":null})"));
}

TEST(CardsAndBonusFlowTest, ADeclinedOfferWaitsInItsSideButtonAcrossARestartUntilClaimed) {
    std::filesystem::path dir;
    {
        GameHarness game;
        // Noted outside the block's own scope, because the path is still needed when this harness
        // is gone.
        dir = game.dataDir();
        game.Command("pref-set first_tutorial int 1");
        ASSERT_TRUE(game.WaitForGameScene());
        MakeALevelThreeFighter(game);
        ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
        ASSERT_EQ(game.Command("press BonusNoThanksButton"), "ok");
        EXPECT_EQ(ActiveInPool("FlyBonusEntity"), 1) << "the picture flies to the side button";
        json s = game.State();
        EXPECT_EQ(s["bonus"]["side"], json::parse(R"({"Fighter":2,"Archer":null})"));
        // Stored at the moment of declining, while the picture is still flying, so a restart
        // during the flight would not lose the offer.
        EXPECT_EQ(game.Command("pref-get RewardEntity_Fighter"), "2");
        game.Command("wait 1");
        EXPECT_EQ(ActiveInPool("FlyBonusEntity"), 0);
        // The copy of the temporary folder outlives this run.
        SaveFile::Flush();
        std::filesystem::copy(dir, dir.string() + "-again", std::filesystem::copy_options::recursive);
    }
    GameHarness::Options again;
    again.dataDir = dir.string() + "-again";
    {
        GameHarness game(again);
        ASSERT_TRUE(game.WaitForGameScene());
        json s = game.State();
        EXPECT_EQ(s["bonus"]["side"], json::parse(R"({"Fighter":2,"Archer":null})"));
        // The copied folder also carries first_tutorial, so the second start needs no preference
        // set by hand.
        EXPECT_EQ(s["tutorial"], -1);
        // A few seconds in, a notice reminds the player of the waiting unit.
        game.Command("wait 3.2");
        bool reminded = false;
        // Asks whether the notice is active together with its parents: one switched on under a
        // hidden parent would not be seen.
        for (auto& o : SceneManager::Current()->activeScene()->objects())
            if (o->name == "BonusReminder") reminded = o->activeInHierarchy();
        EXPECT_TRUE(reminded);

        ASSERT_TRUE(VideoReady(game));
        // Kept as the base for both tries: the early close has to leave this number, the finished
        // video has to add one.
        const size_t units = game.State()["board"].size();
        // A video closed early leaves the offer waiting.
        ASSERT_EQ(game.Command("press BonusFighterButton"), "ok");
        ASSERT_EQ(game.Command("ad close"), "ok");
        game.Frames(2);
        EXPECT_EQ(game.State()["bonus"]["side"]["Fighter"], 2);
        EXPECT_EQ(game.State()["board"].size(), units);

        // The closed video was used up even without a reward, so the next one has to be waited
        // for.
        ASSERT_TRUE(VideoReady(game));
        ASSERT_EQ(game.Command("press BonusFighterButton"), "ok");
        ASSERT_EQ(game.Command("ad complete"), "ok");
        game.Frames(2);
        s = game.State();
        EXPECT_EQ(s["board"].size(), units + 1);
        EXPECT_EQ(s["bonus"]["side"]["Fighter"], nullptr);
        // "null" is the answer for a key that is not there: the claim removes the stored offer, so
        // it cannot come back after another restart.
        EXPECT_EQ(game.Command("pref-get RewardEntity_Fighter"), "null");

        // Shown again later, the button slides in from its side once more.
        BonusEntityReward* reward = BonusEntityReward::Instante;
        reward->ShowRewardEntity(EntityType::Fighter, 3);
        game.Frames(2);
        EXPECT_EQ(reward->fighterButton->anim->CurrentStateName(), "Left");
    }
    // The test made this copy itself, so it removes it, after the second harness has ended.
    std::filesystem::remove_all(again.dataDir);
}

TEST(CardsAndBonusFlowTest, ATabsBadgeShowsFromOneNewCardForBothKinds) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    CollectionPanel* collection = UIController::Instante->collectionPanel;
    struct Case {
        int fighters, archers;
    };
    // Both badges off comes last on purpose: by then they have been on, so the case shows that
    // they are switched off again.
    for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{1, 1}, Case{0, 0}}) {
        // The counts are written straight to the preferences, which spares the merges and reaches
        // combinations directly.
        PreferenceStore::Instance().SetInt("have_new_card_fighter", c.fighters);
        PreferenceStore::Instance().SetInt("have_new_card_archer", c.archers);
        collection->UpdateKnob();
        EXPECT_EQ(collection->fighterKnob->activeSelf(), c.fighters == 1) << c.fighters << c.archers;
        EXPECT_EQ(collection->archerKnob->activeSelf(), c.archers == 1) << c.fighters << c.archers;
        // The text is checked only while its badge shows; what a hidden badge holds does not
        // matter.
        if (c.fighters == 1) {
            EXPECT_EQ(collection->fighterKnobText->text, "1");
        }
        if (c.archers == 1) {
            EXPECT_EQ(collection->archerKnobText->text, "1");
        }
        // UpdateKnob covers the tabs' badges; the lobby's one is read only after a frame has run.
        game.Frames(1);
        EXPECT_EQ(UIController::Instante->collectionKnob->activeSelf(), c.fighters + c.archers >= 1)
            << "the lobby's badge, " << c.fighters << c.archers;
    }
}

TEST(CardsAndBonusFlowTest, TheCollectionShowsOwnedAndLockedCardsAndItsBadgesCountUntilTheTabIsSeen) {
    GameHarness game;
    game.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(game.WaitForGameScene());
    json s = game.State();
    EXPECT_EQ(s["cards"]["owned"], json::parse(R"({"Fighter":[1],"Archer":[1]})"))
        << "level 1 from the start";
    CollectionPanel* collection = UIController::Instante->collectionPanel;
    ASSERT_EQ(game.Command("press CollectionButton"), "ok");
    EXPECT_EQ(collection->openedCardsInfo->text, "you opened 2 cards out of 20");
    ASSERT_EQ(game.Command("press CollectionCloseButton"), "ok");

    MakeALevelThreeFighter(game);  // the fighter cards of levels 2 and 3
    ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
    ASSERT_EQ(game.Command("press BonusNoThanksButton"), "ok");
    ASSERT_EQ(game.Command("press BuyArcherButton"), "ok");
    ASSERT_EQ(game.Command("press BuyArcherButton"), "ok");
    s = game.State();
    // With the level-3 fighter and the first archer listed before them, entries 2 and 3 are the
    // archers just bought. Their cells are read from the state, so the drag does not depend on
    // where they were placed.
    const int a = s["board"][2]["cell"], b = s["board"][3]["cell"];
    ASSERT_EQ(game.Command("drag " + std::to_string(b) + " " + std::to_string(a)), "ok");
    ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
    s = game.State();
    // Two fighter cards, levels 2 and 3, and the level-2 archer. The level-1 cards are owned from
    // the start and do not count as new.
    EXPECT_EQ(s["cards"]["new"], json::parse(R"({"Fighter":2,"Archer":1})"));
    EXPECT_TRUE(UIController::Instante->collectionKnob->activeSelf()) << "the lobby's badge shows new cards";

    // The collection opens on the fighters' tab: seen, their count is cleared; the archers' stays.
    ASSERT_EQ(game.Command("press CollectionButton"), "ok");
    s = game.State();
    EXPECT_EQ(s["cards"]["tab"], "Fighter");
    EXPECT_EQ(s["cards"]["new"], json::parse(R"({"Fighter":0,"Archer":1})"));
    EXPECT_FALSE(collection->fighterKnob->activeSelf());
    EXPECT_TRUE(collection->archerKnob->activeSelf());
    EXPECT_EQ(collection->archerKnobText->text, "1");
    // The 2 cards from the start, the fighters of levels 2 and 3 and the archer of level 2 make 5.
    EXPECT_EQ(collection->openedCardsInfo->text, "you opened 5 cards out of 20");
    // Seeing one tab is not enough to clear the lobby's badge, as the archers' count is still 1.
    EXPECT_TRUE(UIController::Instante->collectionKnob->activeSelf());

    // Owned cards show their numbers, locked ones "???"; a locked card still opens with the
    // unit's real numbers and "OK".
    CollectionCard* owned = collection->allCollectionCards[2];  // the level-3 fighter
    // The fighters' cards lie in order of level from index 0, so index 4 is level 5, the card
    // pressed below as FighterCard5.
    CollectionCard* locked = collection->allCollectionCards[4];
    EXPECT_EQ(owned->healthText->text, std::to_string(BundledBalanceInt("FighterLVL3Health")));
    EXPECT_FALSE(owned->lockedPanel->activeSelf());
    EXPECT_EQ(locked->damageText->text, "???");
    EXPECT_EQ(locked->healthText->text, "???");
    EXPECT_TRUE(locked->lockedPanel->activeSelf());
    ASSERT_EQ(game.Command("press FighterCard5"), "ok");
    s = game.State();
    EXPECT_EQ(s["cards"]["view"], json::parse(R"({"type":"Fighter","level":5,"isNew":false})"));
    EXPECT_EQ(collection->cardInfoPanel->buttonText->text, "OK");
    EXPECT_NE(collection->cardInfoPanel->damageText->text, "???");
    ASSERT_EQ(game.Command("press CardInfoButton"), "ok");
    EXPECT_EQ(game.State()["bonus"]["offer"], nullptr) << "a card that is not new offers nothing";

    ASSERT_EQ(game.Command("press ArcherTabButton"), "ok");
    s = game.State();
    EXPECT_EQ(s["cards"]["tab"], "Archer");
    EXPECT_EQ(s["cards"]["new"], json::parse(R"({"Fighter":0,"Archer":0})"));
    EXPECT_FALSE(collection->archerKnob->activeSelf());
    EXPECT_EQ(collection->archerBtn->sprite, collection->archerActive);
    EXPECT_EQ(collection->fighterBtn->sprite, collection->fighterUnactive);
    // Both tabs have been seen and both counts are 0, so the lobby's badge goes out too.
    EXPECT_FALSE(UIController::Instante->collectionKnob->activeSelf());
    ASSERT_EQ(game.Command("press CollectionCloseButton"), "ok");
    // A closed collection reports no tab, so the state also tells whether it is open.
    EXPECT_EQ(game.State()["cards"]["tab"], nullptr);
}

}  // namespace
}  // namespace vx
