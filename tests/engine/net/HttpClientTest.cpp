/*
 * Runs the HTTP client against a server in the same process, so requests cross real loopback
 * sockets. Get only queues a request and hands back a shared handle; the transfer moves forward
 * when the test calls Poll, usually through PollUntil. A test normally sets up routes, starts
 * requests, polls until they are done, then checks result, status code, error and body. The
 * fixture gives each test its own server and client, so routes, settings and request counts do not
 * carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "fixtures/LoopbackServer.h"

namespace vx {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// An upper bound that stops a broken test from hanging. A passing test returns as soon as its
// condition holds, so raising this does not slow it down.
constexpr milliseconds DEADLINE{5000};

// Polls like the frame loop does until `done` holds or the deadline passes.
bool PollUntil(HttpClient& client, const std::function<bool()>& done, milliseconds deadline = DEADLINE) {
    auto until = Clock::now() + deadline;
    // The condition is tested before the clock and before the first Poll, so one that already
    // holds returns true without advancing the client at all.
    while (!done()) {
        if (Clock::now() > until) return false;
        client.Poll();
        // The pause lets the server make progress instead of having this loop spin on the CPU.
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

// Borrows the request by reference, so the caller must keep its handle until this returns.
bool PollUntilDone(HttpClient& client, const HttpRequest& request, milliseconds deadline = DEADLINE) {
    return PollUntil(
        client, [&] { return request.isDone(); }, deadline);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }

    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    LoopbackServer server;  // declared first: outlives the client
    HttpClient client;
};

TEST_F(HttpClientTest, DeliversTextAndBytes) {
    // Holds every byte value from 0 to 255 once, so a body cut at NUL or altered as text would no
    // longer compare equal.
    std::string blob;
    for (int i = 0; i < 256; ++i) blob.push_back(static_cast<char>(i));
    server.SetRoute("/hello", "hello, world", "text/plain");
    server.SetRoute("/blob", blob, "application/octet-stream");

    auto text = client.Get(Url("/hello"));
    auto bytes = client.Get(Url("/blob"));
    // Both requests are in flight together, and the wait does not assume which one finishes first.
    ASSERT_TRUE(PollUntil(client, [&] { return text->isDone() && bytes->isDone(); }));

    EXPECT_EQ(text->result(), HttpResult::Success);
    EXPECT_EQ(text->responseCode(), 200);
    EXPECT_EQ(text->text(), "hello, world");
    EXPECT_EQ(text->error(), "");
    EXPECT_EQ(text->url(), Url("/hello"));
    ASSERT_EQ(bytes->result(), HttpResult::Success);
    EXPECT_EQ(bytes->bytes(), std::vector<uint8_t>(blob.begin(), blob.end()));
    // Finished requests leave the in-flight count even though the test still holds their handles.
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, NothingIsSentBeforePoll) {
    server.SetRoute("/hello", "hi", "text/plain");
    auto request = client.Get(Url("/hello"));
    // Gives any sending outside Poll time to reach the server, which would make the zero count
    // below fail.
    std::this_thread::sleep_for(milliseconds(100));

    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), HttpResult::InProgress);
    // A queued request counts as in flight before anything has been sent.
    EXPECT_EQ(client.InFlight(), 1u);
    EXPECT_EQ(server.RequestCount("/"), 0);

    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->result(), HttpResult::Success);
    EXPECT_EQ(client.InFlight(), 0u);
}

// An error status still delivers the body: the result is ProtocolError, error() carries the status
// line, and text() keeps what the server wrote.
TEST_F(HttpClientTest, ErrorStatusIsProtocolErrorWithStatusLineAndBody) {
    struct Case {
        int status;
        const char* statusLine;
    };
    for (const Case c : {Case{404, "HTTP/1.1 404 Not Found"}, Case{410, "HTTP/1.1 410 Gone"},
                         Case{503, "HTTP/1.1 503 Service Unavailable"}}) {
        const std::string path = "/status" + std::to_string(c.status);
        server.SetRoute(path, "why it failed", "text/plain", c.status);
        auto request = client.Get(Url(path));
        ASSERT_TRUE(PollUntilDone(client, *request)) << c.status;
        EXPECT_EQ(request->result(), HttpResult::ProtocolError) << c.status;
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->error(), c.statusLine);
        EXPECT_EQ(request->text(), "why it failed");
    }
}

TEST_F(HttpClientTest, ServesPublishedSheetsWithTheirSwitches) {
    server.SetSheet("7", "key,value\nhp,10\n");
    server.SetGarbage("8");
    auto sheet = client.Get(server.SheetUrl("7"));
    auto garbage = client.Get(server.SheetUrl("8"));
    auto unknown = client.Get(server.SheetUrl("9"));
    // Asks for a known sheet without the CSV switch, which the server answers with 400 rather than
    // the 404 of an unknown sheet.
    auto noCsvFlag = client.Get(Url("/pub?gid=7"));
    ASSERT_TRUE(PollUntil(client, [&] { return client.InFlight() == 0; }));

    EXPECT_EQ(sheet->result(), HttpResult::Success);
    EXPECT_EQ(sheet->text(), "key,value\nhp,10\n");
    // The client does not judge content: a body containing NUL bytes is still a Success when the
    // status is fine.
    EXPECT_EQ(garbage->result(), HttpResult::Success);
    EXPECT_NE(garbage->text().find('\0'), std::string::npos);
    EXPECT_EQ(unknown->responseCode(), 404);
    EXPECT_EQ(noCsvFlag->responseCode(), 400);

    // Set after the first four requests have finished, so only the next fetch of sheet 7 sees the
    // failure.
    server.FailSheet("7", 503);
    auto failed = client.Get(server.SheetUrl("7"));
    ASSERT_TRUE(PollUntilDone(client, *failed));
    EXPECT_EQ(failed->result(), HttpResult::ProtocolError);
    EXPECT_EQ(failed->responseCode(), 503);

    // Counts the first fetch and the failed one. The request without switches ends at "gid=7" and
    // has no "&" after it, so it does not match.
    EXPECT_EQ(server.RequestCount("/pub?gid=7&"), 2);
    EXPECT_EQ(server.RequestedTargets().back(), "/pub?gid=7&single=true&output=csv");
    EXPECT_EQ(server.RequestedTargets().size(), 5u);
}

TEST_F(HttpClientTest, ConnectionRefusedFailsFastAsNetworkError) {
    std::string closedUrl;
    {
        // Binding a server and destroying it at the end of the scope yields a port that was just
        // in use and now has no listener. The address is copied out before that happens.
        LoopbackServer gone;
        closedUrl = gone.BaseUrl() + "/x";
    }
    auto start = Clock::now();
    auto request = client.Get(closedUrl);
    ASSERT_TRUE(PollUntilDone(client, *request));

    // Well inside the 3 s connect timeout: a refusal must not wait it out.
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
    EXPECT_EQ(request->result(), HttpResult::NetworkError);
    // No response ever arrived, so there is no status to report and the code stays 0.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(HttpClientTest, SilentServerFailsAtTheTotalTimeout) {
    // The total timeout of 300 ms is the shortest limit here, below both the connect timeout and
    // the server's 5000 ms delay, so it is the one that must end the request.
    client.SetSettings({.connectTimeoutMs = 1000, .totalTimeoutMs = 300});
    server.SetRoute("/slow", "late", "text/plain");
    server.SetDelayMs(5000);

    auto start = Clock::now();
    auto request = client.Get(Url("/slow"));
    ASSERT_TRUE(PollUntilDone(client, *request, milliseconds(3000)));
    auto elapsed = Clock::now() - start;

    EXPECT_EQ(request->result(), HttpResult::NetworkError);
    EXPECT_THAT(request->error(), HasSubstr("timed out"));
    // The lower bound shows that the request really waited, with 50 ms of slack below the 300 ms
    // limit. The upper bound shows that it did not wait for the delayed answer.
    EXPECT_GE(elapsed, milliseconds(250));
    EXPECT_LT(elapsed, milliseconds(2000));
}

TEST_F(HttpClientTest, AnswersOverTheSizeCapFail) {
    constexpr size_t CAP = 4096;
    client.SetSettings({.maxBytes = CAP});
    // Text answers go out compressed, so only the decoded size shows the excess; binary answers
    // announce their length up front.
    for (const char* contentType : {"text/plain", "application/octet-stream"}) {
        // The cap is inclusive: 4096 bytes succeed and 4097 fail, for both content types.
        for (size_t size : {CAP, CAP + 1}) {
            const std::string label = std::string(contentType) + " " + std::to_string(size);
            server.SetRoute("/big", std::string(size, 'a'), contentType);
            auto request = client.Get(Url("/big"));
            ASSERT_TRUE(PollUntilDone(client, *request)) << label;
            if (size <= CAP) {
                EXPECT_EQ(request->result(), HttpResult::Success) << label;
                EXPECT_EQ(request->text().size(), size) << label;
            } else {
                EXPECT_EQ(request->result(), HttpResult::NetworkError) << label;
                EXPECT_THAT(request->error(), HasSubstr("Response too large")) << label;
                // A body that goes over the cap is dropped whole; the caller never sees the part
                // that fitted.
                EXPECT_TRUE(request->text().empty()) << label;
            }
        }
    }
}

// Get returns a usable handle even for an address it cannot fetch, so callers handle such errors
// in the same place as network failures. The list covers an empty address, an unclosed IPv6
// bracket and two schemes other than HTTP.
TEST_F(HttpClientTest, BadAddressesFailOnPollNotOnGet) {
    const std::string addresses[] = {
        "",
        "http://[::1",
        "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x",
        "file:///etc/hostname",
    };
    for (const std::string& address : addresses) {
        auto request = client.Get(address);
        EXPECT_FALSE(request->isDone()) << address;
        client.Poll();
        ASSERT_TRUE(PollUntilDone(client, *request)) << address;
        EXPECT_EQ(request->result(), HttpResult::NetworkError) << address;
        EXPECT_FALSE(request->error().empty()) << address;
        EXPECT_TRUE(request->text().empty()) << address;
    }
}

TEST_F(HttpClientTest, FollowsRedirectsToHttpOnly) {
    server.SetRoute("/real", "moved here", "text/plain");
    server.SetRedirect("/old", Url("/real"));
    server.SetRedirect("/sneaky", "file:///etc/hostname");

    auto moved = client.Get(Url("/old"));
    auto sneaky = client.Get(Url("/sneaky"));
    ASSERT_TRUE(PollUntil(client, [&] { return moved->isDone() && sneaky->isDone(); }));

    EXPECT_EQ(moved->result(), HttpResult::Success);
    // The code is that of the final answer, not of the redirect that led to it.
    EXPECT_EQ(moved->responseCode(), 200);
    EXPECT_EQ(moved->text(), "moved here");
    EXPECT_EQ(sneaky->result(), HttpResult::NetworkError);
    EXPECT_TRUE(sneaky->text().empty());
}

TEST_F(HttpClientTest, DroppedRequestsStillCompleteAndAreReleased) {
    server.SetRoute("/ping", "ok", "text/plain");
    server.SetDelayMs(100);
    auto request = client.Get(Url("/ping"));
    // Observes the request without keeping it alive, so it expires only once the client has let go
    // as well.
    std::weak_ptr<HttpRequest> watch = request;
    // Waiting until the server has counted the request ensures that the reset below drops a
    // transfer already under way, not one still queued.
    ASSERT_TRUE(PollUntil(client, [&] { return server.RequestCount("/ping") == 1; }));
    request.reset();                           // dropped while the answer is on its way
    client.Get(Url("/ping?fire-and-forget"));  // never held at all

    ASSERT_TRUE(PollUntil(client, [&] { return client.InFlight() == 0; }));
    EXPECT_TRUE(watch.expired());
    // The order is fixed because the second request is started after the first has reached the
    // server.
    EXPECT_THAT(server.RequestedTargets(), ElementsAre("/ping", "/ping?fire-and-forget"));
}

// Uses no fixture because the client has to die in an inner scope while the server and both
// handles live on.
TEST(HttpClientLifetimeTest, DestroyingTheClientCancelsItsRequests) {
    Log::SetConsole(false);
    LoopbackServer server;
    server.SetRoute("/slow", "late", "text/plain");
    server.SetDelayMs(5000);
    std::shared_ptr<HttpRequest> running;
    std::shared_ptr<HttpRequest> queued;
    {
        HttpClient client;
        running = client.Get(server.BaseUrl() + "/slow");
        ASSERT_TRUE(PollUntil(client, [&] { return server.RequestCount("/slow") == 1; }));
        // Nothing polls after this Get, so the request is still unsent when the client is
        // destroyed. The other one has already reached the server, so both states are covered.
        queued = client.Get(server.BaseUrl() + "/slow");
    }
    // Destruction must complete the handles, or a holder waiting on isDone() would wait forever.
    for (const auto& request : {running, queued}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), HttpResult::NetworkError);
        EXPECT_EQ(request->error(), "Cancelled");
    }
}

}  // namespace
}  // namespace vx
