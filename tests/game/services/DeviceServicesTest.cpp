/*
 * Checks the game's push, share and store-page components against replaceable platform services.
 * Each test installs a fake service or sets a callback, lets Build create one component in a fresh
 * scene, runs frames and then looks at the log or at what the fake recorded. Frames matter because
 * results arrive late: the push check is answered from another thread, and sharing waits for the
 * end of the frame. The application identifier and the game settings are shared by the whole
 * process, so SetUp resets the settings and TearDown puts the identifier back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/Application.h"
#include "engine/platform/PushService.h"
#include "engine/platform/ShareSheet.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "game/core/GameEnvironment.h"
#include "game/services/Notif.h"
#include "game/services/Rate.h"
#include "game/services/ShareButton.h"

namespace vx {
namespace {

// Finds the text anywhere inside a message, among those logged since the last ClearRecent.
bool LogHas(const std::string& part) {
    for (const std::string& m : Log::Messages()) {
        if (m.find(part) != std::string::npos) return true;
    }
    return false;
}

// A push service whose dependency check answers from another thread after a short while.
class FakePushService : public PushService {
public:
    // One check per service object: assigning a new thread to worker while the old one is still
    // joinable would terminate the program.
    std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync() override {
        auto check = std::make_shared<DependencyCheck>();
        // The thread holds its own shared pointer, so the check stays alive even if the caller
        // drops it first.
        worker = std::thread([check] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            check->status = PushDependencyStatus::Available;
            // Stored last and with release order, so a reader that sees done with acquire order
            // also sees the status written before it.
            check->done.store(true, std::memory_order_release);
        });
        return check;
    }
    App* DefaultApp() override { return &app; }
    ~FakePushService() override {
        // Destroying a joinable std::thread terminates the program, so the worker is waited for
        // here.
        if (worker.joinable()) worker.join();
    }
    App app;
    std::thread worker;
};

class DeviceServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<Session>();
        engine = &session->engine();
        Log::SetConsole(false);
        Log::ClearRecent();
        GameEnvironment::settings() = GameSettings{};
        GameEnvironment::settings().storeBaseUrl = "https://store.example.org";
        GameEnvironment::settings().developerId = "Oxbrant Games";
        savedId = Application::identifier;
    }
    void TearDown() override {
        engine = nullptr;
        session.reset();
        Application::identifier = savedId;
    }
    template <class T>
    T* Build() {
        T* made = nullptr;
        // The builder writes to a local variable of this call, so the scene has to be built before
        // Build returns; the frame run below comes before made is read.
        engine->scenes().Register("S",
                                  [&made](Scene& s) { made = s.CreateObject("Service")->AddComponent<T>(); });
        engine->scenes().LoadScene("S");
        engine->RunFrame(1.0 / 60);
        return made;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60);
    }

    std::unique_ptr<Session> session;
    Engine* engine = nullptr;
    std::string savedId;
};

TEST_F(DeviceServicesTest, OnTheDesktopPushIsUnavailableLoggedAndTheGameGoesOn) {
    Notif* notif = Build<Notif>();
    Frames(2);
    EXPECT_TRUE(LogHas("UnavailableMissing")) << "the error names the status";
    EXPECT_EQ(notif->app, nullptr);
    // No handler was attached, so the component stopped at the failed check instead of
    // subscribing.
    EXPECT_EQ(PushService::Current().tokenReceived.Count(), 0u);
}

TEST_F(DeviceServicesTest, AnAvailableServiceDeliversTokensAndMessagesAndTheTokenIsNeverLogged) {
    FakePushService service;
    PushService::Install(&service);
    Notif* notif = Build<Notif>();
    // The worker sleeps in real time while frames only advance game time, so each round sleeps as
    // well. 120 rounds of 2 ms give at least 240 ms for an answer due after about 20.
    for (int i = 0; i < 120 && !notif->app; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }
    ASSERT_EQ(notif->app, &service.app) << "the check's answer is taken up on the main thread";
    EXPECT_TRUE(LogHas("Push messaging initialised"));

    service.tokenReceived.Invoke("sender", "SECRET-TOKEN-123");
    // The line break must come out as '?', so that text from a message cannot start a log line of
    // its own.
    service.messageReceived.Invoke("sender", PushMessage{"campaign@example\nforged line", {}});
    EXPECT_TRUE(LogHas("Received Reg Token:"));
    EXPECT_FALSE(LogHas("SECRET-TOKEN-123"));
    EXPECT_TRUE(LogHas("Received a new Message from: campaign@example?forged line"));

    engine = nullptr;  // the scene is gone: the service no longer calls into it
    session.reset();
    service.tokenReceived.Invoke("sender", "other");
    // The component took its handlers off when the session was destroyed, so the call above
    // reached nobody.
    EXPECT_EQ(service.tokenReceived.Count(), 0u);
}

// Presses the share button in its Update and looks, in LateUpdate, whether anything was shared.
class PressInFrame : public Behaviour {
public:
    ShareButton* button = nullptr;
    std::vector<std::string>* shared = nullptr;
    bool press = false;
    bool sharedDuringFrame = false;
    void Update() override {
        if (press) button->ShareMsg();
    }
    void LateUpdate() override {
        // LateUpdate follows the Updates of the same frame, so a share made directly inside
        // ShareMsg would already be seen here.
        if (press) sharedDuringFrame = !shared->empty();
        // Cleared here rather than in Update, because the check above needs to know that this was
        // the frame of the press.
        press = false;
    }
};

class RecordingShareSheet : public ShareSheet {
public:
    bool Share(const ShareRequest& request, Callback done) override {
        shared.push_back(request.subject + "|" + request.text);
        // Answers before Share returns, so the result is logged within the same frame.
        done(ShareResult::Shared, "Messenger");
        return true;
    }
    std::vector<std::string> shared;
};

TEST_F(DeviceServicesTest, ShareSendsTheTextWithTheOwnPackageAfterTheFrameOfThePress) {
    RecordingShareSheet sheet;
    ShareSheet::Install(&sheet);
    // Set before Build, because the button's text already contains the identifier when Build
    // returns.
    Application::identifier = "org.example.other";
    ShareButton* button = Build<ShareButton>();
    EXPECT_EQ(
        button->url,
        "Play Vantrix and Have Fun!! https://store.example.org/store/apps/details?id=org.example.other");

    auto* presser = button->gameObject->AddComponent<PressInFrame>();
    presser->button = button;
    presser->shared = &sheet.shared;
    presser->press = true;
    Frames(1);
    // Together with the count of one below, this places the share after LateUpdate but before
    // RunFrame returns.
    EXPECT_FALSE(presser->sharedDuringFrame);
    ASSERT_EQ(sheet.shared.size(), 1u) << "shared at the end of the frame of the press";
    EXPECT_EQ(sheet.shared[0], "Huebound|" + button->url);
    EXPECT_TRUE(LogHas("Share result: Shared, selected app: Messenger"));
}

TEST_F(DeviceServicesTest, TheDesktopSheetCopiesToTheClipboardOrCannotWork) {
    ShareButton* button = Build<ShareButton>();
    button->ShareMsg();
    Frames(1);
    EXPECT_TRUE(LogHas("Can't Work On this Device")) << "no clipboard (headless)";

    // The earlier failure message has to go, or the last check of this test would find it.
    Log::ClearRecent();
    std::string clip, shown;
    // Returning true reports the copy as done, which leads to the Shared result instead of the
    // failure logged above.
    ShareSheet::clipboard() = [&clip](const std::string& text) {
        clip = text;
        return true;
    };
    ShareSheet::notice() = [&shown](const std::string& text) { shown = text; };
    button->ShareMsg();
    Frames(1);
    EXPECT_EQ(clip, button->url);
    EXPECT_FALSE(shown.empty()) << "the player is told";
    EXPECT_TRUE(LogHas("Share result: Shared, selected app: Clipboard"));
    EXPECT_FALSE(LogHas("Can't Work On this Device"));
}

TEST_F(DeviceServicesTest, StorePagesOpenOnlyAsWebAddressesWithoutAShell) {
    std::vector<std::string> launched;
    // Records the address instead of opening it, so a refused address shows as a list that did not
    // grow.
    AddressOpener::launcher() = [&launched](const std::string& url) {
        launched.push_back(url);
        return true;
    };
    Application::identifier = "com.vantrix.game";
    Rate* rate = Build<Rate>();
    rate->RateApp();
    rate->MoreGames();
    EXPECT_EQ(launched,
              (std::vector<std::string>{"https://store.example.org/store/apps/details?id=com.vantrix.game",
                                        "https://store.example.org/store/apps/dev?id=Oxbrant%20Games"}));
    // A package id holding '&' and '=' stays one value of the query.
    Application::identifier = "com.x&utm_source=evil";
    // The same component picks up the new identifier, so the address is put together at each press
    // and not once at the start.
    rate->RateApp();
    EXPECT_EQ(launched.back(), "https://store.example.org/store/apps/details?id=com.x%26utm_source%3Devil");
    Application::identifier = "com.vantrix.game";
    // Back to the two entries from before, the number the loop below expects to stay unchanged.
    launched.pop_back();

    // Covers an empty base, schemes other than http and https, a scheme with no host after it, and
    // a leading '-', which a command could take for an option.
    for (const char* base : {"", "file:///etc", "javascript:alert(1)//", "ftp://store.example.org",
                             "https://", "https:///path", "-https://x"}) {
        GameEnvironment::settings().storeBaseUrl = base;
        rate->RateApp();
        EXPECT_EQ(launched.size(), 2u) << base << " is refused";
    }
    EXPECT_TRUE(LogHas("not http or https"));

    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme may be in capitals, but a space, a line break, a missing "//" or a port without a
    // host makes the address invalid.
    for (const Case& c : {Case{"http://a.example/x?y=1", true}, Case{"HTTPS://A.example", true},
                          Case{"https://a.example/x y", false}, Case{"https://a.example/\n", false},
                          Case{"https:a.example", false}, Case{"https://:80/", false}})
        EXPECT_EQ(AddressOpener::IsWebAddress(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace vx
