#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx {

/// Limits applied to each request when it starts. A timeout of 0 means none.
struct HttpSettings {
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 10000;
    size_t maxBytes = 8 * 1024 * 1024;  ///< the largest answer body accepted, after decompression
};

enum class HttpResult {
    InProgress,
    Success,
    NetworkError,   ///< no usable answer: refused, timed out, bad address, too large, cancelled
    ProtocolError,  ///< the server answered with an error status (>= 400)
};

/// One GET request, shared between the caller and the HttpClient. Written only by
/// HttpClient::Poll, so its state changes between frames, never during one.
class HttpRequest {
public:
    bool isDone() const { return result_ != HttpResult::InProgress; }
    HttpResult result() const { return result_; }
    /// The final HTTP status (after redirects); 0 when no answer arrived.
    long responseCode() const { return responseCode_; }
    /// The answer body; empty until done and after a NetworkError. Kept for error statuses.
    const std::string& text() const { return body_; }
    /// The answer body as bytes (pictures); built on first call, valid while the request lives.
    const std::vector<uint8_t>& bytes() const;
    /// Empty on success; curl's message for a network error; the status line
    /// ("HTTP/1.1 404 Not Found") for an error status.
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

private:
    friend class HttpClient;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    void Finish(HttpResult result, long responseCode, std::string error);

    std::string url_;
    HttpResult result_ = HttpResult::InProgress;
    long responseCode_ = 0;
    std::string body_;
    std::string error_;
    mutable std::vector<uint8_t> bytes_;
    mutable bool bytesReady_ = false;
};

/// Asynchronous HTTP(S) GET over libcurl's multi interface, driven by Poll() once per frame on the
/// main thread. Only http and https addresses are fetched; TLS certificates are verified; a
/// redirect never leads from https to plain http. libcurl is loaded with the first http or
/// https request (engine/net/CurlLibrary.h).
class HttpClient {
public:
    explicit HttpClient(HttpSettings settings = {});
    /// Cancels whatever is still running; those requests finish as NetworkError.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The current session's client, polled by its frame loop.
    static HttpClient& Instance();

    /// Queues a GET; nothing is sent before the next Poll. Never fails here: a bad address comes
    /// back as a NetworkError from that Poll. The client holds the request until it completes, so
    /// the caller may drop it (fire and forget).
    std::shared_ptr<HttpRequest> Get(const std::string& url);
    /// Starts queued requests, moves transfers on and completes finished ones. Never blocks.
    /// Advances every transfer without blocking. With a `waitMs` budget it keeps working for up
    /// to that long while transfers are in flight: the headless game, whose frames run faster
    /// than the clock, passes one frame's worth so a frame spans its 1/60 s for the network too.
    void Poll(int waitMs = 0);
    /// Requests queued or running.
    size_t InFlight() const { return queued.size() + running.size(); }
    /// Applies to requests queued from now on.
    void SetSettings(HttpSettings newSettings) { settings = newSettings; }
    const HttpSettings& Settings() const { return settings; }
    /// Trusts the certificate authorities in `pemFile` instead of the system's (a private server,
    /// tests); empty for the system's again. Applies to requests queued from now on.
    void SetTrustedAuthorities(std::string pemFile) { caFile = std::move(pemFile); }

private:
    struct Transfer;

    /// Loads the transfer library and makes the multi handle, once; false when unavailable.
    bool Connect();
    void Start(std::unique_ptr<Transfer> transfer);
    void Complete(Transfer& transfer, int curlCode);
    void Remove(Transfer& transfer);

    HttpSettings settings;
    std::string caFile;
    void* multi = nullptr;  // CURLM*, kept out of this header
    bool triedToConnect = false;
    std::vector<std::unique_ptr<Transfer>> queued;
    std::vector<std::unique_ptr<Transfer>> running;
};

}  // namespace vx
