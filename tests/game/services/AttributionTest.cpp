/*
 * Plays the install-attribution component through whole game starts, with a fake Android bridge
 * supplying the referrer and a loopback server answering its requests. SetUp points the game's
 * settings at that server and installs the bridge; Start then builds a scene with the component,
 * and frames of 1/60 s carry it through its delay, its request and any retries. Outcomes are read
 * from the bridge's call list, the server's request count, the preferences and the log.
 * Preferences last through repeated Starts within a test, which is how a later launch of the game
 * is played out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/store/PreferenceStore.h"
#include "fixtures/LoopbackServer.h"
#include "game/core/GameEnvironment.h"
#include "game/services/GetUtmParameter.h"

namespace vx {
namespace {

// Answers like the app's Android activity: a fixed text for "getDataFix", the install referrer
// for "getDataFixMe"; counts every call.
class FakeAndroidBridge : public AndroidBridge {
public:
    // Read only when "getDataFixMe" is called, about two seconds into a run, so a test can set it
    // any time before that.
    std::string referrer = "utm_source=ads&utm_medium=c123";
    bool classMissing = false;
    int objects = 0;
    std::vector<std::string> calls;

    void SetDebugLogging(bool) override {}
    // A null result stands for a class that was not found; the refusal returns before the
    // increment, so objects counts successful creations only.
    std::unique_ptr<Object> NewObject(const std::string& className) override {
        if (classMissing || className != GetUtmParameter::ACTIVITY_CLASS) {
            Log::Error("AndroidJavaException: java.lang.ClassNotFoundException: " + className);
            return nullptr;
        }
        ++objects;
        return std::make_unique<Activity>(*this);
    }

private:
    // Writes its calls into the bridge's list, so they can be checked after the object is gone; in
    // return the bridge has to outlive it.
    struct Activity : Object {
        explicit Activity(FakeAndroidBridge& b) : bridge(b) {}
        std::optional<std::string> CallString(const std::string& method) override {
            bridge.calls.push_back(method);
            if (method == "getDataFix") return std::string("fix");
            if (method == "getDataFixMe") return bridge.referrer;
            return std::nullopt;
        }
        FakeAndroidBridge& bridge;
    };
};

class AttributionTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<Session>();
        engine = &session->engine();
        // Ties the client's polling to the engine, so the tests move requests along just by
        // running frames.
        engine->platformHooks.push_back([] { HttpClient::Instance().Poll(16); });
        Log::SetConsole(false);
        Log::ClearRecent();
        PreferenceStore::Instance().Open(PreferenceStore::IN_MEMORY);
        HttpClient::Instance().SetSettings({1000, 3000, 1 << 20});
        // The reset has to come before the base URL is set, or it would wipe the server's address
        // again.
        GameEnvironment::settings() = GameSettings{};
        GameEnvironment::settings().attributionBaseUrl = server.BaseUrl();
        AndroidBridge::Install(&bridge);
    }
    void TearDown() override {
        engine = nullptr;
        session.reset();
    }
    // A new start of the game: a fresh scene with the component (the preferences stay).
    void Start() {
        engine->scenes().Register("S", [this](Scene& s) {
            utm = s.CreateObject("GetUtmParameter")->AddComponent<GetUtmParameter>();
        });
        engine->scenes().LoadScene("S");
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60);
    }
    // Runs frames until the server has seen `count` records or `seconds` pass.
    bool RunUntilRecords(int count, double seconds = 5) {
        // The limit is counted in game time: the default 5 seconds are 300 frames, however long
        // they take on the clock.
        for (int i = 0; i < seconds * 60; ++i) {
            if (server.RequestCount("/record") >= count) return true;
            Frames(1);
        }
        // Looks once more, since the last frame may have brought the record in.
        return server.RequestCount("/record") >= count;
    }
    int Logged(const std::string& text) const {
        int n = 0;
        // Counts whole messages equal to the text, not messages that merely contain it.
        for (const std::string& m : Log::Messages()) n += m == text;
        return n;
    }
    std::string Pref(const std::string& key) const {
        // The fallback text tells a key that was never written from one that holds an empty
        // string.
        return PreferenceStore::Instance().GetString(key, "<none>");
    }

    LoopbackServer server;
    FakeAndroidBridge bridge;
    std::unique_ptr<Session> session;
    Engine* engine = nullptr;
    GetUtmParameter* utm = nullptr;
};

TEST_F(AttributionTest, TheRecordIsSentOnceWithTheReferrerAndNeverAgainAfterStatus200) {
    server.SetRoute("/record", R"({"message":"recorded","status":200})", "application/json");
    Start();
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"getDataFix"}));
    EXPECT_EQ(utm->s1, "fix");
    // Two seconds are 120 frames; the five extra are a margin.
    Frames(125);  // GetUTM runs two seconds after the start
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"getDataFix", "getDataFixMe"}));
    EXPECT_EQ(Pref("utmSource"), "ads");
    EXPECT_EQ(Pref("utmMedium"), "c123");
    EXPECT_EQ(Pref("referrerUrl"), "utm_source=ads&utm_medium=c123");
    for (const char* line :
         {"utmSource : ads", "utmMedium : c123", "referrerUrl : utm_source=ads&utm_medium=c123"})
        EXPECT_EQ(Logged(line), 1) << line;
    // clickid takes the value of utm_medium, while adv_sub5 carries the entire referrer as one
    // value, its '=' turned into %3D and its '&' into %26.
    EXPECT_EQ(
        utm->CallUtmParameter,
        server.BaseUrl() +
            "/record?vendor=Oxbrant&app=vantrix&clickid=c123&adv_sub5=utm_source%3Dads%26utm_medium%3Dc123");

    ASSERT_TRUE(RunUntilRecords(1));
    // Gives the answer time to be handled, and a wrongly repeated request time to show up in the
    // list below.
    Frames(60);
    EXPECT_EQ(server.RequestedTargets(),
              (std::vector<std::string>{"/record?vendor=Oxbrant&app=vantrix&clickid=c123&adv_sub5=utm_source%"
                                        "3Dads%26utm_medium%3Dc123"}));
    EXPECT_EQ(PreferenceStore::Instance().GetInt("FirstCallUTM", 0), 1);
    EXPECT_EQ(Logged("UTM Parameter Call Success!"), 1);

    const int objects = bridge.objects;
    Start();
    // Five seconds, well past the two-second delay after which the first start made its request.
    Frames(300);
    EXPECT_EQ(bridge.objects, objects) << "the next start asks the Android side nothing";
    EXPECT_EQ(server.RequestCount("/record"), 1) << "and sends nothing";
}

TEST_F(AttributionTest, ErrorsAreRetriedEverySixFramesAndTheLogIsThrottled) {
    server.SetRoute("/record", "busy", "text/plain", 503);
    Start();
    ASSERT_TRUE(RunUntilRecords(1));
    const long long first = Time::frameCount();
    ASSERT_TRUE(RunUntilRecords(4));
    // Between the first and the fourth record lie three retries, hence the division: 21 frames,
    // for instance, would give 7 per retry.
    const double perRetry = static_cast<double>(Time::frameCount() - first) / 3;
    EXPECT_GE(perRetry, 6.0) << "six frames pass between an answer and the next request";
    EXPECT_LE(perRetry, 8.0);
    EXPECT_EQ(PreferenceStore::Instance().GetInt("FirstCallUTM", 0), 0);

    // Then the endpoint is gone: refused connections, still retried, logged only now and then.
    GameEnvironment::settings().attributionBaseUrl.clear();
    utm->CallUtmParameter = "http://127.0.0.1:1/record";
    // The count already holds the 503 answers from above, so only the growth is compared. At 6 to
    // 8 frames a retry, 720 frames allow 90 to 120 attempts.
    const int before = utm->failedUploads();
    Frames(60 * 12);  // about a hundred attempts
    EXPECT_GT(utm->failedUploads() - before, 90);
    int logged = 0;
    // Tests for a prefix. The log is not cleared in between, so messages from the 503 phase count
    // towards the limits too.
    for (const std::string& m : Log::Messages()) logged += m.rfind("Attribution upload", 0) == 0;
    EXPECT_LE(logged, 5) << "the first failures and then a count now and then, not every one";
    EXPECT_GE(logged, 4);
}

TEST_F(AttributionTest, AnAnswerOtherThan200EndsTheRunAndEscapedQuotesAreRead) {
    struct Case {
        const char* body;
        bool recorded;
    };
    // The status inside the body decides, not the HTTP one. The second body has its quotes as HTML
    // entities, the third is percent-encoded and reads {"status":200}.
    const Case cases[] = {
        {R"({"message":"bad click","status":400})", false},
        {"{&quot;message&quot;:&quot;ok&quot;,&quot;status&quot;:200}", true},
        {"%7B%22status%22%3A200%7D", true},
        {"not json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Without this, the success of one case would keep the next start from sending anything.
        PreferenceStore::Instance().SetInt("FirstCallUTM", 0);
        server.SetRoute("/record", c.body, "application/json");
        // The server's count runs on through all cases, so each is measured from where the one
        // before ended.
        const int before = server.RequestCount("/record");
        Start();
        ASSERT_TRUE(RunUntilRecords(before + 1));
        // Failed requests come again after 6 to 8 frames, so 120 frames would expose a retry.
        Frames(120);
        EXPECT_EQ(server.RequestCount("/record"), before + 1) << "no retry after an answer";
        EXPECT_EQ(PreferenceStore::Instance().GetInt("FirstCallUTM", 0), c.recorded ? 1 : 0);
    }
}

TEST_F(AttributionTest, BrokenReferrersAndAMissingAndroidSideSendNothing) {
    server.SetRoute("/record", R"({"status":200})", "application/json");
    struct Case {
        const char* referrer;
        const char* source;  // what is stored before the failure
        bool classMissing;
        bool desktop;
    };
    const Case cases[] = {
        {"utm_source=ads", "ads", false, false},
        {"nothing", "<none>", false, false},
        {"utm_source=ads&utm_medium=c1", "<none>", true, false},
        {"utm_source=ads&utm_medium=c1", "<none>", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.referrer);
        // Starts each case with an empty store; otherwise the "ads" kept by the first case would
        // show up in the second.
        PreferenceStore::Instance().Open(PreferenceStore::IN_MEMORY);
        bridge.referrer = c.referrer;
        bridge.classMissing = c.classMissing;
        bridge.calls.clear();
        // With no bridge installed the component behaves as on the desktop.
        AndroidBridge::Install(c.desktop ? nullptr : &bridge);
        Start();
        // 200 frames are over three seconds, so the delayed referrer step has had its turn before
        // the absence of requests is checked.
        Frames(200);
        EXPECT_EQ(Pref("utmSource"), c.source);
        EXPECT_EQ(Pref("utmMedium"), "<none>");
        EXPECT_EQ(Pref("referrerUrl"), "<none>");
        EXPECT_EQ(server.RequestCount("/record"), 0);
        if (c.desktop) {
            EXPECT_TRUE(bridge.calls.empty()) << "not Android: the bridge is never used";
        }
    }
}

TEST_F(AttributionTest, EveryQueryValueIsPercentEncodedSoTheReferrerAddsNoParameters) {
    server.SetRoute("/record", R"({"status":200})", "application/json");
    // Holds a space, a '#', an extra parameter and a two-byte UTF-8 letter. The medium ends at the
    // second '&', so clickid gets c#1, and x appears only inside the encoded adv_sub5.
    bridge.referrer = "utm_source=my ads&utm_medium=c#1&x=caf\xC3\xA9";
    Start();
    ASSERT_TRUE(RunUntilRecords(1));
    EXPECT_EQ(
        server.RequestedTargets().at(0),
        "/record?vendor=Oxbrant&app=vantrix&clickid=c%231&adv_sub5=utm_source%3Dmy%20ads%26utm_medium%3Dc%"
        "231%26x%3Dcaf%C3%A9");
    EXPECT_EQ(Pref("utmMedium"), "c#1") << "the preferences keep the referrer as received";
}

}  // namespace
}  // namespace vx
