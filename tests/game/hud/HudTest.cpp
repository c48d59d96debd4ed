/*
 * Checks the HUD's panels, labels and buttons on the small scene that HudFixture builds, without
 * playing a fight. A test sets fields on the parked game, level and grid managers, calls a
 * controller's method or clicks a button, and reads back which panels are active and what the
 * labels say. SetUp adds board cells, a unit to fill them and a clock through the fixture's
 * callback. Time moves only while a test runs frames, so delayed calls stay pending until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiHit.h"
#include "game/battle/DynamicLevelBar.h"
#include "game/battle/GamemodesPanel.h"
#include "game/battle/LevelBar.h"
#include "game/battle/LevelButtonUnlock.h"
#include "game/battle/SettingsPanel.h"
#include "game/board/Entity.h"
#include "game/board/MergeSlot.h"
#include "game/hud/HudFixture.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/CardInfoPanel.h"
#include "game/progression/CollectionPanel.h"
#include "game/progression/ResultPanel.h"
#include "game/session/SaveLoadManager.h"

namespace vx::testing {
namespace {

/// Counts game time through a delayed call, to see whether the fight's clock runs.
class FightClock : public Behaviour {
public:
    // Invoke finds its target by name, so "Tick" has to be registered before a test can schedule
    // it.
    FightClock() {
        RegisterMethod("Tick", [this] { ticked = true; });
    }
    bool ticked = false;
};

class HudTest : public HudFixture {
protected:
    // The callback given to Build runs during the scene load, after the common objects are made,
    // so grid is already set when the cells are entered in it. The result panel can be taken from
    // hud only once Build has returned.
    void SetUp() override {
        HudFixture::SetUp();
        Build([&](Scene& s) {
            // Board cells with room for a unit on each; a parked unit fills a cell.
            GameObject* cells = s.CreateObject("Cells");
            // Kept inactive so that the slots and the unit do not wake; the tests use them only as
            // data.
            cells->SetActive(false);
            for (int i = 0; i < 15; ++i) {
                MergeSlot* slot = cells->AddComponent<MergeSlot>();
                slot->slotIndex = i;
                grid->_allGridSlots[static_cast<size_t>(i)] = slot;
            }
            parkedUnit = cells->AddComponent<Entity>();
            clock = s.CreateObject("Clock")->AddComponent<FightClock>();
        });
        resultPanel = hud.result;
    }
    // Frees the last emptyCells slots and puts the one parked unit in all the others: FillBoard(1)
    // fills slots 0 to 13 and leaves 14 empty. Sharing a single unit is enough, as the tests only
    // need a slot to be taken or not.
    void FillBoard(int emptyCells) {
        for (int i = 0; i < 15; ++i)
            grid->_allGridSlots[static_cast<size_t>(i)]->entity = i < 15 - emptyCells ? parkedUnit : nullptr;
    }

    ResultPanel* resultPanel = nullptr;
    Entity* parkedUnit = nullptr;
    FightClock* clock = nullptr;
};

TEST_F(HudTest, CollectionMarkerFollowsTheNewCardFlags) {
    struct Case {
        std::optional<int> fighter, archer;
        bool shown;
    };
    // One flag above zero is enough to show the marker, and it need not be exactly 1. A missing
    // key, zero and a negative value all count as no new card.
    const Case cases[] = {
        {2, 0, true}, {0, 1, true}, {0, 0, false}, {std::nullopt, std::nullopt, false}, {-1, 0, false}};
    for (const Case& c : cases) {
        PreferenceStore& prefs = PreferenceStore::Instance();
        // Without this, a flag left by the previous case would stand in for one that is meant to
        // be missing.
        prefs.DeleteAll();
        if (c.fighter) prefs.SetInt("have_new_card_fighter", *c.fighter);
        if (c.archer) prefs.SetInt("have_new_card_archer", *c.archer);
        // Starts the marker in the opposite state, so an update that does nothing fails the case.
        ui->collectionKnob->SetActive(!c.shown);
        ui->UpdateTopPanelInfo();
        EXPECT_EQ(ui->collectionKnob->activeSelf(), c.shown)
            << c.fighter.value_or(-9) << "," << c.archer.value_or(-9);
    }
}

TEST_F(HudTest, TopPanelShowsTheLevelWithinTheChapterAndTheShownGold) {
    // Restore takes the gold, the shown gold and the fight's gold. The first two differ here so
    // that the label proves which one it reads: 750, not 900.
    game->wallet.Restore(900, 750, game->wallet.FightGold());
    // The chapter must not shift the number: level 0 of each chapter reads "LEVEL 1".
    for (int chapter : {0, 1, 2}) {
        level->currentChapter = chapter;
        level->currentLevel = 0;
        ui->UpdateTopPanelInfo();
        EXPECT_EQ(ui->levelText->text, "LEVEL 1") << chapter;
    }
    level->currentLevel = 4;
    ui->UpdateTopPanelInfo();
    // currentLevel counts from zero, so 4 is shown as 5.
    EXPECT_EQ(ui->levelText->text, "LEVEL 5");
    EXPECT_EQ(ui->moneyText->text, "750");
}

TEST_F(HudTest, SaveBroadcastRefreshesTheTopPanelShortlyAfter) {
    level->currentLevel = 2;
    // Gold and fight gold are passed back unchanged; only the shown amount becomes 123.
    game->wallet.Restore(game->wallet.Gold(), 123, game->wallet.FightGold());
    SaveLoadManager::onLoaded().Invoke(SaveData{});
    EXPECT_EQ(ui->moneyText->text, "0");  // not yet: the other subscribers restore first
    // A single frame is enough for the postponed refresh to run.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(ui->levelText->text, "LEVEL 3");
    EXPECT_EQ(ui->moneyText->text, "123");
}

TEST_F(HudTest, SettingsPauseTheFightAndRestoreTheOpenPanel) {
    struct Case {
        const char* name;
        bool inGame, result;
    };
    for (const Case& c : {Case{"fight", true, false}, Case{"result", false, true}}) {
        ui->inGamePanel->SetActive(c.inGame);
        resultPanel->gameObject->SetActive(c.result);
        clock->ticked = false;
        // Due after 0.5 s of game time, which passes only while the time scale is above zero.
        clock->Invoke("Tick", 0.5f);

        settings->OpenSettings();
        EXPECT_FALSE(ui->inGamePanel->activeSelf()) << c.name;
        EXPECT_FALSE(resultPanel->gameObject->activeSelf()) << c.name;
        EXPECT_TRUE(ui->settingsPanel->activeSelf()) << c.name;
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(ui->HaveOverlayPanel());
        settings->OpenSettings();  // a second press must not forget the hidden panel
        // One real second is twice the delay of the pending Tick, so a clock that still ran would
        // have fired by now.
        Run(1.0);
        EXPECT_FALSE(clock->ticked) << c.name;

        settings->CloseSettings();
        // Only the panel that was open beforehand comes back; the one that was closed before the
        // settings opened must stay closed.
        EXPECT_EQ(ui->inGamePanel->activeSelf(), c.inGame) << c.name;
        EXPECT_EQ(resultPanel->gameObject->activeSelf(), c.result) << c.name;
        EXPECT_FALSE(ui->settingsPanel->activeSelf()) << c.name;
        EXPECT_EQ(Time::timeScale(), 1.0f);
        // None of the 0.5 s delay was used up during the pause, so the run has to cover all of it.
        Run(0.6);
        EXPECT_TRUE(clock->ticked) << c.name;
    }
}

TEST_F(HudTest, OverlaysStayClosedWhileTheBoardIsBusy) {
    struct Case {
        bool canMove, isDrag;
    };
    ui->inGamePanel->SetActive(true);  // in a fight: a refused overlay must leave its panel shown
    // Either condition alone refuses the overlay: a drag under way while moves are allowed, or
    // moves disallowed with no drag.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        grid->canMove = c.canMove;
        grid->isDrag = c.isDrag;
        settings->OpenSettings();
        gameModes->OpenGameModes();
        EXPECT_FALSE(ui->settingsPanel->activeSelf());
        EXPECT_FALSE(ui->gameModesPanel->activeSelf());
        EXPECT_TRUE(ui->inGamePanel->activeSelf());
        // Opening the settings stops time, so a refused call must leave the clock running as well
        // as the panels alone.
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
    grid->canMove = true;
    grid->isDrag = false;
    // With both flags back to normal the same call succeeds, which ties the refusals above to the
    // flags.
    gameModes->OpenGameModes();
    EXPECT_TRUE(ui->gameModesPanel->activeSelf());
}

TEST_F(HudTest, OverlayPanelCases) {
    EXPECT_FALSE(ui->HaveOverlayPanel());
    for (GameObject* panel :
         {ui->gameModesPanel, ui->settingsPanel, ui->collectionPanel->panel,
          ui->collectionPanel->cardInfoPanel->gameObject, ui->bonusEntityPanel->gameObject}) {
        // Each panel starts closed and is closed again after its turn, so a true answer can come
        // from that panel alone.
        ASSERT_FALSE(panel->activeSelf()) << panel->name;
        panel->SetActive(true);
        EXPECT_TRUE(ui->HaveOverlayPanel()) << panel->name;
        panel->SetActive(false);
    }
    // Active in the scene is what counts: a panel under a hidden parent (here the whole HUD) is
    // not open.
    ui->collectionPanel->panel->SetActive(true);
    hud.canvas->SetActive(false);
    EXPECT_FALSE(ui->HaveOverlayPanel());
}

TEST_F(HudTest, ChapterBarFillAndLabel) {
    LevelBar* bar = hud.levelBar;
    // The fill is the first number divided by the second: 3 of 10 gives 0.3, and 10 of 10 a full
    // bar.
    bar->UpdateBar(3, 10);
    EXPECT_FLOAT_EQ(bar->fillLine->fillAmount, 0.3f);
    bar->UpdateBar(10, 10);
    EXPECT_FLOAT_EQ(bar->fillLine->fillAmount, 1.0f);
    // The chapter number is printed as given, unlike the top panel's level, which gets one added.
    bar->SetChapter(2);
    EXPECT_EQ(bar->levelText->text, "CHAPTER 2");
}

TEST_F(HudTest, BonusOfferNeedsAnEmptyCell) {
    FillBoard(0);
    ui->ShowBonusEntity(EntityType::Archer, 4);
    EXPECT_FALSE(ui->bonusEntityPanel->gameObject->activeSelf());
    // The refused offer must not touch the panel's fields: 1 is the value from before the call,
    // where an accepted offer would leave 3.
    EXPECT_EQ(ui->bonusEntityPanel->entityLevel, 1);

    FillBoard(1);
    ui->ShowBonusEntity(EntityType::Archer, 4);
    EXPECT_TRUE(ui->bonusEntityPanel->gameObject->activeSelf());
    EXPECT_EQ(ui->bonusEntityPanel->entityType, EntityType::Archer);
    // The offered unit is one level below the number passed in: 4 gives 3.
    EXPECT_EQ(ui->bonusEntityPanel->entityLevel, 3);
}

TEST_F(HudTest, ResultHidesTheSkillBarAndShowsTheOutcome) {
    game->wallet.Restore(game->wallet.Gold(), game->wallet.Visible(), 275);
    level->currentLevel = 3;  // the first level collects by itself, without buttons
    for (ResultGameType type : {ResultGameType::Win, ResultGameType::Lose}) {
        // Both panels are put back to their state before a result, so the second outcome is tested
        // as fully as the first.
        ui->skillButtons->SetActive(true);
        resultPanel->gameObject->SetActive(false);
        ui->ResultGame(type);
        EXPECT_FALSE(ui->skillButtons->activeSelf());
        EXPECT_TRUE(resultPanel->gameObject->activeSelf());
        EXPECT_EQ(resultPanel->winTitle->activeSelf(), type == ResultGameType::Win);
        EXPECT_EQ(resultPanel->loseTitle->activeSelf(), type == ResultGameType::Lose);
        EXPECT_TRUE(resultPanel->noThanksBtn->activeSelf());
        // The fight's gold of 275 doubled.
        EXPECT_EQ(resultPanel->winMoneyText->text, "550");  // x2: the pointer starts on a x2 sector
        // Showing the result does not complete it; that happens when the player leaves the panel.
        EXPECT_FALSE(resultPanel->isCompleted);
    }
}

TEST_F(HudTest, StartBindsTheRewardButtonAndShowsDebugOnlyInDebugMode) {
    int oldListener = 0;
    ui->rewardBtn->onClick.AddListener([&] { ++oldListener; });
    // Start must clear the button's listeners before binding its own. Otherwise the stray one
    // would fire, and a repeated Start would leave the reward handler bound twice.
    ui->Start();  // again, now that the button has a stray listener
    EXPECT_FALSE(ui->debugPanel->activeSelf());
    Log::ClearRecent();
    // Counted from here, as loads may already have been asked for while the scene started. Exactly
    // one more also shows that the second Start did not double the handler.
    const int loads = sdk.rewardedLoads;
    EXPECT_TRUE(ui->rewardBtn->Click());
    EXPECT_EQ(oldListener, 0);
    // No video ready: the button asks for one for the coin reward and says so.
    const auto& msgs = Log::Messages();
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), "AD NOT AVAILABLE"), msgs.end());
    EXPECT_EQ(sdk.rewardedLoads, loads + 1);
    EXPECT_EQ(ads->rewardType, AdRewardType::AddCoins);

    game->DebugMode = true;
    // The debug panel follows DebugMode when Start runs, so the changed flag needs another call.
    ui->Start();
    EXPECT_TRUE(ui->debugPanel->activeSelf());
}

TEST_F(HudTest, AnOpenOverlayCoversTheDebugPanel) {
    game->DebugMode = true;
    ui->Start();
    ASSERT_TRUE(ui->debugPanel->activeSelf());
    for (const char* name :
         {"ClearGridButton", "PrevLevelButton", "DebugMoneyButton", "DebugAddEntityButton"}) {
        Transform* button = ui->debugPanel->transform->Find(name);
        ASSERT_NE(button, nullptr) << name;
        float x = 0, y = 0, w = 0, h = 0;
        static_cast<RectTransform*>(button)->ScreenRect(x, y, w, h);
        const Vector2 middle{x + w / 2, y + h / 2};
        // First without an overlay: the point must hit the button itself, or the checks below
        // would pass on a spot that never reached it.
        Selectable* bare = UiHit::FindSelectableAt(*scene, middle);
        ASSERT_NE(bare, nullptr) << name;
        EXPECT_EQ(bare->gameObject, button->gameObject) << name << " with no overlay open";
        for (GameObject* panel :
             {ui->gameModesPanel, ui->settingsPanel, ui->collectionPanel->panel,
              ui->collectionPanel->cardInfoPanel->gameObject, ui->bonusEntityPanel->gameObject}) {
            panel->SetActive(true);
            Selectable* hit = UiHit::FindSelectableAt(*scene, middle);
            // Hitting nothing is fine, and so is hitting a control of the overlay; only the debug
            // button itself must be out of reach.
            EXPECT_TRUE(hit == nullptr || hit->gameObject != button->gameObject)
                << name << " can be pressed through " << panel->name;
            // Closed before the next one opens, so that each overlay has to cover the button by
            // itself.
            panel->SetActive(false);
        }
    }
}

TEST_F(HudTest, GameModesButtonIsDrawnFromItsLevelOn) {
    GameObject* go = scene->CreateObject("GameModesKnob", ui->gameObject->transform, true);
    // Inactive while it is put together, so the check made on enabling already finds the image and
    // minNeedLevel.
    go->SetActive(false);
    Image* img = go->AddComponent<Image>();
    LevelButtonUnlock* unlock = go->AddComponent<LevelButtonUnlock>();
    unlock->minNeedLevel = 3;
    // UpdateTopPanelInfo reaches the button through this field, which the last step of the test
    // depends on.
    ui->gamemodesButton = unlock;
    level->currentLevel = 2;
    go->SetActive(true);  // wakes: takes its image, checks at once on enable
    EXPECT_EQ(unlock->_img, img);
    // Level 2 is below the needed 3. Only the image is switched off; the object stays active, so
    // its delayed check can still run.
    EXPECT_FALSE(img->enabled());
    level->currentLevel = 3;
    // Run rounds 0.05 s to 3 frames of 1/60 s.
    Run(0.05);  // the delayed check after creation
    EXPECT_TRUE(img->enabled());
    level->currentLevel = 0;
    // The unlock is not remembered: going back to level 0 hides the image again at the next
    // refresh.
    ui->UpdateTopPanelInfo();
    EXPECT_FALSE(img->enabled());
}

TEST_F(HudTest, LevelMarkersShowDoneCurrentAndComing) {
    GameObject* row = scene->CreateObject("Markers", ui->gameObject->transform, true);
    DynamicLevelBar* bar = row->AddComponent<DynamicLevelBar>();
    bar->currentLevelSprite = "current";
    bar->nextLevelSprite = "next";
    bar->completeLevelSprite = "done";
    for (int i = 0; i < 5; ++i)
        bar->allLevels.push_back(
            scene->CreateObject("M" + std::to_string(i), row->transform, true)->AddComponent<Image>());
    // Three of the five markers are in use. The current one is counted from zero, so UpdateBar(1)
    // marks 0 as done, 1 as current and 2 as coming, while 3 and 4 are hidden and their sprites
    // stay unset.
    bar->SetLevels(3);
    bar->UpdateBar(1);
    std::vector<std::string> sprites;
    std::vector<bool> shown;
    for (Image* m : bar->allLevels) {
        sprites.push_back(m->sprite);
        shown.push_back(m->gameObject->activeSelf());
    }
    EXPECT_EQ(sprites, (std::vector<std::string>{"done", "current", "next", "", ""}));
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(HudTest, LeavingTheResultCompletesItAndAsksForAPacedInterstitial) {
    struct Case {
        ResultGameType type;
        int levelInChapter;
        const char* interstitial;  // null: none asked for
    };
    // The level within the chapter decides, not the outcome: indexes 2 and 5 ask for an
    // interstitial, 0 and 1 do not. The outcome only picks the name.
    const Case cases[] = {{ResultGameType::Win, 2, "Win_Level"},
                          {ResultGameType::Lose, 5, "Lose_Level"},
                          {ResultGameType::Win, 1, nullptr},
                          {ResultGameType::Lose, 0, nullptr}};
    sdk.interstitialReady = true;
    for (const Case& c : cases) {
        // Set anew for each case, since closing an interstitial starts the wait again; this leaves
        // the level as the only thing that can hold one back.
        ads->time = MediationAds::INTERSTITIAL_PACING_SECONDS;  // pacing satisfied
        const int shown = sdk.interstitialShows;
        level->currentLevel = c.levelInChapter;
        ui->inGamePanel->SetActive(true);
        ui->ResultGame(c.type);
        resultPanel->NoThanks();
        EXPECT_TRUE(resultPanel->isCompleted);
        EXPECT_FALSE(resultPanel->gameObject->activeSelf());
        EXPECT_FALSE(ui->inGamePanel->activeSelf());
        EXPECT_EQ(sdk.interstitialShows, shown + (c.interstitial ? 1 : 0));
        // Checked only when one was asked for, because lastInterstitial otherwise keeps the name
        // from an earlier case.
        if (c.interstitial) {
            EXPECT_EQ(ads->lastInterstitial, c.interstitial);
        }
        // Reported closed in each round, so after the loop the pacing has only just begun, which
        // the next check relies on.
        sdk.events.interstitialClosed.Invoke();
    }
    // Pacing: within 30 s of game time after the last interstitial closed none is shown.
    level->currentLevel = 3;
    const int shown = sdk.interstitialShows;
    ui->ResultGame(ResultGameType::Lose);
    // Replaying and going on to the next level are the other two ways out of the result, and they
    // obey the same pacing as NoThanks.
    resultPanel->ReplayLevel();
    EXPECT_EQ(sdk.interstitialShows, shown);
    EXPECT_EQ(ads->lastInterstitial, "Lose_Level");
    // One second past the 30 s pacing, as 1860 frames of 1/60 s.
    Run(31);
    ui->ResultGame(ResultGameType::Win);
    resultPanel->NextLevel();
    EXPECT_EQ(sdk.interstitialShows, shown + 1);
    EXPECT_EQ(ads->lastInterstitial, "Win_Level");
}

}  // namespace
}  // namespace vx::testing
