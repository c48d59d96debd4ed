/*
 * Drives a running game through GameHarness with text commands such as button presses and checks
 * the result in state dumps, stored preferences or recorded outside calls. The sound and referrer
 * tests build two games in turn on one data directory, which is how they imitate a restart. The
 * sharing and referrer tests redirect addresses through the global GameEnvironment settings and
 * catch what leaves the game with a clipboard hook, a fake Android bridge and a loopback server.
 * The spectator test only inspects the loaded scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/AddressOpener.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/ShareSheet.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "fixtures/GameHarness.h"
#include "fixtures/LoopbackServer.h"
#include "fixtures/TestDataDir.h"
#include "game/core/GameEnvironment.h"
#include "game/scenery/CustomerChanger.h"

namespace vx {
namespace {

GameHarness::Options WithDataDir(const std::filesystem::path& dir) {
    GameHarness::Options options;
    options.dataDir = dir;
    return options;
}

TEST(DeviceAndSoundFlowTest, TheSoundSwitchSilencesTheGameAtOnceAndTheChoiceSurvivesARestart) {
    const auto dir = MakeTestDataDir("vx-sound-flow");
    {
        GameHarness game(WithDataDir(dir));
        // Set before the scene is awaited, so the scene comes up with the tutorial already counted
        // as done.
        game.Command("pref-set first_tutorial int 1");  // the tutorial holds the settings back
        ASSERT_TRUE(game.WaitForGameScene());
        game.Frames(2);
        auto audio = game.State()["audio"];
        EXPECT_EQ(audio["device"], "silent");
        EXPECT_EQ(audio["music"], "music");
        EXPECT_EQ(audio["musicVolume"], 1.0) << "a new game starts with sound on";
        EXPECT_EQ(audio["sfxVolume"], 1.0);
        EXPECT_EQ(audio["ambienceVolume"], 1.0);
        // The search includes the quotation marks, so a longer name that merely contains the word
        // music does not match.
        EXPECT_NE(audio["playing"].dump().find("\"music\""), std::string::npos);

        ASSERT_EQ(game.Command("press SettingsButton"), "ok");
        ASSERT_EQ(game.Command("press SoundToggle"), "ok");
        // The earlier value is a copy of the JSON, so the state has to be fetched again to see the
        // new volumes.
        audio = game.State()["audio"];
        EXPECT_EQ(audio["musicVolume"], 0.0);
        EXPECT_EQ(audio["sfxVolume"], 0.0);
        EXPECT_EQ(audio["ambienceVolume"], 0.0);
        EXPECT_EQ(game.Command("pref-get sound"), "0");
        ASSERT_EQ(game.Command("press VibrationToggle"), "ok");
        EXPECT_EQ(game.Command("pref-get vibration"), "0");
    }
    {
        // The first game has been destroyed by now and no preference is set here, so the 0.0 below
        // has to come from what the shared directory kept.
        GameHarness game(WithDataDir(dir));
        ASSERT_TRUE(game.WaitForGameScene());
        game.Frames(2);
        EXPECT_EQ(game.State()["audio"]["musicVolume"], 0.0) << "still off after a restart";
    }
    std::filesystem::remove_all(dir);
}

TEST(DeviceAndSoundFlowTest, EveryRoomHasSpectatorsWithHairAndGlassesToVary) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    Transform* rooms = SceneManager::Current()->activeScene()->Find("Locations")->transform;
    // Stops the test on a wrong count; with no rooms the loop would check nothing and pass.
    ASSERT_EQ(rooms->childCount(), 30u);
    for (size_t i = 0; i < rooms->childCount(); ++i) {
        GameObject* room = rooms->GetChild(i)->gameObject;
        int figures = 0;
        // Only direct children of a room are examined, so a figure nested deeper would not count
        // towards the four.
        for (size_t c = 0; c < room->transform->childCount(); ++c) {
            auto* changer = room->transform->GetChild(c)->gameObject->GetComponent<CustomerChanger>();
            if (!changer) continue;
            ++figures;
            EXPECT_TRUE(changer->hair && changer->glasses) << room->name;
        }
        EXPECT_GE(figures, 4) << room->name;
    }
}

TEST(DeviceAndSoundFlowTest, ShareRateAndMoreGamesWorkFromTheSettingsPanel) {
    GameHarness game;
    game.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(game.WaitForGameScene());
    // These are set once the scene is up, so the buttons must use the values current when they are
    // pressed.
    GameEnvironment::settings().storeBaseUrl = "https://store.example.org";
    GameEnvironment::settings().developerId = "oxbrant";
    std::string clipboard;
    ShareSheet::clipboard() = [&clipboard](const std::string& text) {
        clipboard = text;
        return true;
    };
    ASSERT_EQ(game.Command("press SettingsButton"), "ok");
    ASSERT_EQ(game.Command("press RateButton"), "ok");
    // Checked before the next press, because that press replaces the last opened address.
    EXPECT_EQ(AddressOpener::lastOpened(),
              "https://store.example.org/store/apps/details?id=com.vantrix.game");
    ASSERT_EQ(game.Command("press MoreGamesButton"), "ok");
    EXPECT_EQ(AddressOpener::lastOpened(), "https://store.example.org/store/apps/dev?id=oxbrant");
    ASSERT_EQ(game.Command("press ShareButton"), "ok");
    EXPECT_EQ(clipboard,
              "Play Vantrix and Have Fun!! https://store.example.org/store/apps/details?id=com.vantrix.game");
    GameObject* notice = SceneManager::Current()->activeScene()->Find("ShareNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy()) << "the player is told, even while the game stands still";
    game.Frames(150);
    EXPECT_FALSE(notice->activeInHierarchy()) << "and the notice goes away";
}

class ReferrerBridge : public AndroidBridge {
public:
    int objects = 0;
    void SetDebugLogging(bool) override {}
    std::unique_ptr<Object> NewObject(const std::string&) override {
        ++objects;
        struct Activity : Object {
            std::optional<std::string> CallString(const std::string& method) override {
                // Only this method yields a referrer; any other string call gets a plain filler
                // value.
                return method == "getDataFixMe" ? "utm_source=ads&utm_medium=c123" : "fix";
            }
        };
        return std::make_unique<Activity>();
    }
};

TEST(DeviceAndSoundFlowTest, WithTheBridgeTheRecordArrivesOnceAndTheNextStartSendsNothing) {
    const auto dir = MakeTestDataDir("vx-utm-flow");
    LoopbackServer server;
    server.SetRoute("/record", R"({"message":"ok","status":200})", "application/json");
    ReferrerBridge bridge;
    for (int start = 0; start < 2; ++start) {
        GameHarness game(WithDataDir(dir));
        AndroidBridge::Install(&bridge);
        GameEnvironment::settings().attributionBaseUrl = server.BaseUrl();
        ASSERT_TRUE(game.WaitForGameScene());
        // The server outlives both games, so on the second start the count is already 1 and this
        // condition holds from the outset. The 60 frames that follow give that start time to send
        // a duplicate.
        game.RunUntil([&server] { return server.RequestCount("/record") > 0; }, 5);
        game.Frames(60);
    }
    // Comparing the whole list also proves there was just one request. The click id c123 is the
    // utm_medium value, and adv_sub5 carries the full referrer with = escaped as %3D and & as %26.
    EXPECT_EQ(server.RequestedTargets(),
              (std::vector<std::string>{"/record?vendor=Oxbrant&app=vantrix&clickid=c123&adv_sub5=utm_source%"
                                        "3Dads%26utm_medium%3Dc123"}));
    // The bridge is shared by both starts, so this is the total over the two.
    EXPECT_EQ(bridge.objects, 2) << "the second start does not ask the Android side";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx
