// The skills in the whole game, headless, through the automation protocol.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "fixtures/BundledBalance.h"
#include "fixtures/GameHarness.h"
#include "fixtures/TestDataDir.h"
#include "game/battle/GameController.h"
#include "game/core/SaveFile.h"
#include "game/skills/SkillsController.h"

namespace vx {
namespace {

using nlohmann::json;

bool Has(const json& list, const std::string& name) {
    for (const json& e : list)
        if ((e.is_string() && e == name) || (e.is_object() && e.value("name", "") == name)) return true;
    return false;
}

class SkillsGameTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTestDataDir("vantrix-skills"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// A saved game past the tutorial, with strong units on the board.
    SaveData Saved() const {
        SaveData s;
        s.moneyCount = 4321;
        s.currentLevel = 0;
        s.currentPlayerLevel = 1;
        // 5 short of level 2: the bundled base experience times the coefficient squared.
        const float coefficient = BundledBalance("XP COEFFICIENT");
        s.currentPlayerExperience = RoundToInt(coefficient * coefficient * BundledBalance("BASE XP")) - 5;
        s.allEntity = {{EntityType::Fighter, 6, 0}, {EntityType::Fighter, 6, 1}, {EntityType::Archer, 6, 2}};
        return s;
    }
    void Start(GameHarness& game) {
        PreferenceStore::Instance().SetInt("first_tutorial", 1);
        ASSERT_TRUE(game.WaitForGameScene());
    }
    std::string Ok(GameHarness& game, const std::string& command) {
        std::string answer = game.Command(command);
        EXPECT_EQ(answer.rfind("error", 0), std::string::npos) << command << ": " << answer;
        return answer;
    }

    std::filesystem::path dir;
};

TEST_F(SkillsGameTest, ALevelUpPausesForThePickerAndTheTakenSkillSurvivesARestart) {
    ASSERT_TRUE(SaveFile::Write(dir / "SaveData.dat", Saved()));
    json skillsAfterPick;
    {
        GameHarness game({"", 1, dir});
        Start(game);
        Ok(game, "press FightButton");
        Ok(game, "wait-for timeScale 0 60");
        json s = game.State();
        EXPECT_TRUE(Has(s["panels"], "AddSkillPanel"));
        for (const char* card : {"SkillCard0", "SkillCard1", "SkillCard2"})
            EXPECT_TRUE(Has(s["buttons"], card));
        EXPECT_FALSE(Has(s["buttons"], "SkillNoThanksButton"));
        EXPECT_EQ(s["player"]["level"], 2);

        Ok(game, "press SkillCard0");
        s = game.State();
        skillsAfterPick = s["skills"];
        EXPECT_EQ(skillsAfterPick["active"].size() + skillsAfterPick["passive"].size(), 1u);
        // The picker is back as the ad offer: the taken card gone, the decline there.
        EXPECT_TRUE(Has(s["panels"], "AddSkillPanel"));
        EXPECT_FALSE(Has(s["buttons"], "SkillCard0"));
        EXPECT_TRUE(Has(s["buttons"], "SkillNoThanksButton"));
        EXPECT_EQ(s["timeScale"], 0.0);

        Ok(game, "press SkillNoThanksButton");
        Ok(game, "frames 2");
        s = game.State();
        EXPECT_FALSE(Has(s["panels"], "AddSkillPanel"));
        EXPECT_EQ(s["timeScale"], 1.0);
        Ok(game, "wait-for gameState Result 60");
    }
    GameHarness again({"", 1, dir});
    Start(again);
    json s = again.State();
    EXPECT_EQ(s["skills"], skillsAfterPick);
    EXPECT_EQ(s["player"]["level"], 2);
    EXPECT_GT(s["money"].get<int>(), 4321) << "the fight's gold was kept too";
}

TEST_F(SkillsGameTest, ReloadKeepsGoldLevelAndSkillsAndWritesNothingWhileLoading) {
    SaveData saved = Saved();
    saved.currentLevel = 2;
    saved.currentGlobalLevel = 2;
    saved.currentPlayerLevel = 3;
    saved.currentPlayerExperience = 400;
    saved.activeSkills = {{SkillType::Active_RPG, SkillActiveType::Active, 2},
                          {SkillType::Active_Heal, SkillActiveType::Active, 1}};
    saved.passiveSkills = {{SkillType::Passive_GoldIncome, SkillActiveType::Passive, 3}};
    ASSERT_TRUE(SaveFile::Write(dir / "SaveData.dat", saved));
    {
        GameHarness game({"", 1, dir});
        Start(game);
        Ok(game, "frames 5");
        json s = game.State();
        EXPECT_EQ(s["money"], 4321);
        EXPECT_EQ(s["level"]["level"], 2);
        EXPECT_EQ(s["player"]["level"], 3);
        EXPECT_EQ(s["skills"]["active"][0]["type"], "Active_RPG");
        EXPECT_EQ(s["skills"]["active"][0]["level"], 2);
        EXPECT_EQ(s["skills"]["active"][1]["type"], "Active_Heal");
        EXPECT_EQ(s["skills"]["passive"][0]["type"], "Passive_GoldIncome");
        EXPECT_EQ(s["skills"]["passive"][0]["level"], 3);
        EXPECT_TRUE(s["skills"]["active"][0]["ready"]);
    }
    // Quitting straight after the load must leave the record exactly as it was.
    SaveData onDisk;
    ASSERT_EQ(SaveFile::Read(dir / "SaveData.dat", onDisk), SaveFile::ReadStatus::Ok);
    EXPECT_EQ(onDisk, saved);
}

TEST_F(SkillsGameTest, AnOwnedSkillUsedInAFightStrikesAndCoolsDown) {
    SaveData saved = Saved();
    saved.allEntity = {{EntityType::Fighter, 1, 0}};  // a long fight
    saved.activeSkills = {{SkillType::Active_ChainLighting, SkillActiveType::Active, 1}};
    ASSERT_TRUE(SaveFile::Write(dir / "SaveData.dat", saved));
    GameHarness game({"", 1, dir});
    Start(game);
    Ok(game, "press FightButton");
    Ok(game, "frames 3");
    json s = game.State();
    ASSERT_EQ(s["gameState"], "Fight");
    EXPECT_TRUE(s["skills"]["active"][0]["ready"]);
    int before = 0;
    for (const json& e : s["enemyArmy"]) before += e["health"].get<int>();
    Ok(game, "press SkillButton0");
    Ok(game, "wait 0.5");
    s = game.State();
    int after = 0;
    for (const json& e : s["enemyArmy"]) after += e["health"].get<int>();
    EXPECT_LT(after, before) << "the bolt hurt the enemies";
    EXPECT_FALSE(s["skills"]["active"][0]["ready"]);
    EXPECT_GT(s["skills"]["active"][0]["cooldown"].get<double>(), 5.0);
    EXPECT_NE(game.Command("press SkillButton0"), "error") << "a press while cooling is harmless";
}

/// A press of the settings button while the skill picker is open (the protocol's press reaches
/// it under the picker's backdrop) must not open the settings, whose closing would let the
/// fight run on behind the open picker.
TEST_F(SkillsGameTest, SettingsStayClosedWhileThePickerHoldsTheGamePaused) {
    ASSERT_TRUE(SaveFile::Write(dir / "SaveData.dat", Saved()));
    GameHarness game({"", 1, dir});
    Start(game);
    Ok(game, "press FightButton");
    Ok(game, "wait-for timeScale 0 60");
    ASSERT_TRUE(Has(game.State()["panels"], "AddSkillPanel"));
    const double pausedAt = game.State()["time"];

    game.Command("press SettingsButton");
    game.Command("press SettingsCloseButton");
    Ok(game, "wait 3");
    json s = game.State();
    EXPECT_FALSE(Has(s["panels"], "SettingsPanel"));
    EXPECT_TRUE(Has(s["panels"], "AddSkillPanel"));
    EXPECT_EQ(s["timeScale"], 0.0);
    EXPECT_EQ(s["time"], pausedAt) << "the fight ran on behind the picker";
    EXPECT_EQ(s["gameState"], "Fight");

    // Once the choice is made the settings open and pause as ever.
    Ok(game, "press SkillCard0");
    Ok(game, "press SkillNoThanksButton");
    Ok(game, "press SettingsButton");
    s = game.State();
    EXPECT_TRUE(Has(s["panels"], "SettingsPanel"));
    EXPECT_EQ(s["timeScale"], 0.0);
    Ok(game, "press SettingsCloseButton");
    EXPECT_EQ(game.State()["timeScale"], 1.0);
}

// The lowest edge of an object and everything under it, in reference pixels.
float Bottom(const GameObject& go) {
    float lowest = 1e9f;
    if (const auto* rt = dynamic_cast<const RectTransform*>(go.transform)) {
        float x = 0, y = 0, w = 0, h = 0;
        rt->ScreenRect(x, y, w, h);
        lowest = y;
    }
    for (size_t i = 0; i < go.ChildCount(); ++i) lowest = std::min(lowest, Bottom(*go.ChildObject(i)));
    return lowest;
}

// From the third level of a chapter a banner runs along the bottom edge all through the fight;
// the skill bar (buttons, names, stars) stays wholly above it, so nothing of it is hidden or
// has its taps taken.
TEST(SkillBarLayoutTest, TheSkillBarStaysClearOfTheBanners) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    SceneManager& scenes = game.engine().scenes();
    float bannerTop = 0;
    for (const char* name : {"HouseBanner", "SampleBanner"}) {
        const GameObject* banner = scenes.Find(name);
        ASSERT_NE(banner, nullptr) << name;
        float x = 0, y = 0, w = 0, h = 0;
        static_cast<const RectTransform*>(banner->transform)->ScreenRect(x, y, w, h);
        bannerTop = std::max(bannerTop, y + h);
    }
    for (const char* name : {"SkillButton0", "SkillButton1", "SkillButton2"}) {
        const GameObject* button = scenes.Find(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GE(Bottom(*button), bannerTop) << name;
    }
}

// With no video to be had (the ad network never fills), a skill card that asks for one says so
// on screen, as the shop and the wheel do, and neither grants the skill nor gives it away on the
// next click.
TEST_F(SkillsGameTest, AVideoCardWithNoVideoReadyShowsTheNoVideoNotice) {
    GameHarness::Options options;
    options.dataDir = dir;
    options.configure = [](GameSettings& s) { s.adFillRate = 0; };
    GameHarness game(options);
    Start(game);
    game.Frames(120);
    GameController::Instante->skillsController->SelectSkills(true);  // a chapter's offer: all videos
    for (int click = 0; click < 2; ++click) {
        Ok(game, "press SkillCard0");
        const json s = game.State();
        EXPECT_TRUE(Has(s["panels"], "NoAdInfo")) << "click " << click;
        EXPECT_TRUE(Has(s["panels"], "AddSkillPanel"));
        EXPECT_EQ(s["ads"]["onScreen"], nullptr);
        EXPECT_TRUE(s["skills"]["active"].empty() && s["skills"]["passive"].empty()) << "nothing given away";
        game.Frames(150);  // the notice goes away by itself, though the picker pauses the game
        EXPECT_FALSE(Has(game.State()["panels"], "NoAdInfo"));
    }
    Ok(game, "press SkillNoThanksButton");
    EXPECT_EQ(game.State()["timeScale"], 1.0);
}

}  // namespace
}  // namespace vx
