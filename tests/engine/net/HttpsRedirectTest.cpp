/*
 * Checks how redirects behave between HTTPS and plain HTTP, using one TLS server and one plain
 * server on loopback. SetUp creates a certificate, starts the TLS server on its own thread, points
 * redirects in both directions and makes the client trust the certificate. Fetch then drives one
 * request at a time to completion, and TearDown stops the thread before removing the files.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "fixtures/LoopbackServer.h"
#include "fixtures/TestDataDir.h"

namespace vx {
namespace {

using namespace std::chrono_literals;

/// A TLS server on 127.0.0.1 with a certificate made for the test, which the client is told
/// to trust.
class HttpsRedirectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        dir = MakeTestDataDir("vx-https");
        cert = (dir / "cert.pem").string();
        key = (dir / "key.pem").string();
        // The key is written without a passphrase so the server can load it unattended. The
        // subjectAltName entry is needed because clients match an IP address against that field.
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        // Skips instead of failing where the tool is unavailable. TearDown still runs after a
        // skip, with tls null and no thread started, hence its two checks.
        if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate";
        tls = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        ASSERT_TRUE(tls->is_valid());
        tls->Get("/secret",
                 [](const httplib::Request&, httplib::Response& r) { r.set_content("tls", "text/plain"); });
        // The handler reads port when a request arrives, so it can be registered before the port
        // is known.
        tls->Get("/to-https", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("https://127.0.0.1:" + std::to_string(port) + "/secret");
        });
        tls->Get("/to-http", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(plain.BaseUrl() + "/clear");
        });
        port = tls->bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks while the server runs, so it needs a thread of its own.
        thread = std::thread([this] { tls->listen_after_bind(); });
        while (!tls->is_running()) std::this_thread::sleep_for(1ms);
        plain.SetRoute("/clear", "clear text", "text/plain");
        plain.SetRedirect("/up", "https://127.0.0.1:" + std::to_string(port) + "/secret");
        client.SetTrustedAuthorities(cert);
    }
    void TearDown() override {
        // Stopping comes first because it makes the listening call return; otherwise the join
        // would never end.
        if (tls) tls->stop();
        if (thread.joinable()) thread.join();
        std::filesystem::remove_all(dir);
    }

    // Returns the request even if five seconds pass without an answer, so callers must check the
    // result.
    std::shared_ptr<HttpRequest> Fetch(const std::string& url) {
        auto request = client.Get(url);
        auto until = std::chrono::steady_clock::now() + 5s;
        while (!request->isDone() && std::chrono::steady_clock::now() < until) client.Poll(10);
        return request;
    }
    std::string Https(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port) + path;
    }

    std::filesystem::path dir;
    std::string cert, key;
    LoopbackServer plain;
    std::unique_ptr<httplib::SSLServer> tls;
    std::thread thread;
    int port = 0;
    HttpClient client;
};

TEST_F(HttpsRedirectTest, RedirectsNeverLeadFromHttpsToPlainHttp) {
    auto direct = Fetch(Https("/secret"));
    ASSERT_EQ(direct->result(), HttpResult::Success) << direct->error();
    EXPECT_EQ(direct->text(), "tls");

    auto upgraded = Fetch(Https("/to-https"));
    EXPECT_EQ(upgraded->result(), HttpResult::Success) << upgraded->error();
    auto fromPlain = Fetch(plain.BaseUrl() + "/up");
    EXPECT_EQ(fromPlain->result(), HttpResult::Success) << "http may move up to https";
    EXPECT_EQ(fromPlain->text(), "tls");

    auto downgraded = Fetch(Https("/to-http"));
    EXPECT_EQ(downgraded->result(), HttpResult::NetworkError);
    EXPECT_TRUE(downgraded->text().empty());
    // An empty body alone could mean that the answer was fetched and thrown away. The zero count
    // shows that the redirect was refused before any request went out.
    EXPECT_EQ(plain.RequestCount("/clear"), 0) << "the plain server was never asked";
}

}  // namespace
}  // namespace vx
