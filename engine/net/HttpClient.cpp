#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SessionLocals.h"
#include "engine/net/CurlLibrary.h"

#ifndef VANTRIX_VERSION
#define VANTRIX_VERSION "dev"
#endif

namespace vx {
namespace {

constexpr long MAX_REDIRECTS = 5;
constexpr const char* ALLOWED_PROTOCOLS = "http,https";
constexpr const char* USER_AGENT = "Vantrix/" VANTRIX_VERSION;

// The scheme is case-insensitive ("HTTPS://" is https too).
bool HasScheme(const std::string& url, std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

bool IsHttps(const std::string& url) {
    return HasScheme(url, "https://");
}

}  // namespace

const std::vector<uint8_t>& HttpRequest::bytes() const {
    if (!bytesReady_ && isDone()) {
        bytes_.assign(body_.begin(), body_.end());
        bytesReady_ = true;
    }
    return bytes_;
}

void HttpRequest::Finish(HttpResult result, long responseCode, std::string error) {
    result_ = result;
    responseCode_ = responseCode;
    error_ = std::move(error);
}

// One request on its way through libcurl. Owned by the client, so the callbacks' pointer to it
// stays valid whatever the caller does with its HttpRequest.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpSettings settings;
    std::string caFile;
    CURL* easy = nullptr;
    std::string body;
    std::string statusLine;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) Curl()->easy_cleanup(easy);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t length = size * count;
        // The cap counts decoded bytes, so a small compressed answer cannot unpack into a huge one.
        if (length > self->settings.maxBytes - std::min(self->body.size(), self->settings.maxBytes)) {
            self->tooLarge = true;
            return 0;  // anything but `length` makes libcurl abort the transfer
        }
        try {
            self->body.append(data, length);
        } catch (const std::exception&) {
            return 0;
        }
        return length;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t length = size * count;
        std::string_view line(data, length);
        // Each response of a redirect chain starts with its status line; the last one counts.
        if (line.starts_with("HTTP/")) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
            try {
                self->statusLine.assign(line);
            } catch (const std::exception&) {
                return 0;
            }
        }
        return length;
    }
};

HttpClient::HttpClient(HttpSettings initial) : settings(initial) {}

bool HttpClient::Connect() {
    // The transfer library is loaded with the first request it has to carry.
    if (multi) return true;
    if (triedToConnect) return false;
    triedToConnect = true;
    const CurlFunctions* curl = Curl();
    if (!curl) return false;  // said in the log already
    multi = curl->multi_init();
    if (!multi) Log::Error("HTTP client unavailable: curl_multi_init failed");
    return multi != nullptr;
}

HttpClient::~HttpClient() {
    for (auto& transfer : running) {
        Curl()->multi_remove_handle(multi, transfer->easy);
        transfer->request->Finish(HttpResult::NetworkError, 0, "Cancelled");
    }
    for (auto& transfer : queued) transfer->request->Finish(HttpResult::NetworkError, 0, "Cancelled");
    running.clear();
    queued.clear();
    if (multi) Curl()->multi_cleanup(multi);
}

HttpClient& HttpClient::Instance() {
    return SessionLocals::Current().Get<HttpClient>();
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    // HttpRequest's constructor is private, hence no make_shared.
    std::shared_ptr<HttpRequest> request(new HttpRequest(url));
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->settings = settings;
    transfer->caFile = caFile;
    queued.push_back(std::move(transfer));
    return request;
}

void HttpClient::Poll(int waitMs) {
    // Runs inside the frame loop: nothing may escape.
    try {
        std::vector<std::unique_ptr<Transfer>> starting;
        starting.swap(queued);
        for (auto& transfer : starting) Start(std::move(transfer));
        if (!multi || running.empty()) return;

        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
        const CurlFunctions* curl = Curl();
        for (;;) {
            int active = 0;
            CURLMcode code = curl->multi_perform(multi, &active);
            if (code != CURLM_OK) Log::Error(std::string("HTTP client: ") + curl->multi_strerror(code));

            int left = 0;
            while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                char* owner = nullptr;
                curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
                CURLcode result = message->data.result;  // read before the handle goes away
                auto* transfer = reinterpret_cast<Transfer*>(owner);
                Complete(*transfer, result);
                Remove(*transfer);
            }
            auto now = std::chrono::steady_clock::now();
            if (running.empty() || now >= deadline) break;
            int remaining = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
            curl->multi_poll(multi, nullptr, 0, std::max(remaining, 1), nullptr);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("HTTP client: ") + e.what());
    }
}

void HttpClient::Start(std::unique_ptr<Transfer> transfer) {
    HttpRequest& request = *transfer->request;
    // Failures are the caller's to report: the request carries the error text.
    auto fail = [&](const std::string& why) { request.Finish(HttpResult::NetworkError, 0, why); };
    if (request.url().empty()) return fail("Empty URL");
    // Only these two are ever fetched (the transfer is limited to them below as well); anything
    // else fails here without loading the transfer library.
    if (!HasScheme(request.url(), "http://") && !IsHttps(request.url()))
        return fail("Not an http or https address");
    if (!Connect()) return fail("HTTP client unavailable");
    const CurlFunctions* curl = Curl();
    transfer->easy = curl->easy_init();
    if (!transfer->easy) return fail("curl_easy_init failed");

    CURL* easy = transfer->easy;
    const HttpSettings& limits = transfer->settings;
    auto maxFileSize = static_cast<curl_off_t>(
        std::min<size_t>(limits.maxBytes, static_cast<size_t>(std::numeric_limits<curl_off_t>::max())));
    // Each option keeps its exact argument type: curl_easy_setopt is variadic.
    CURLcode code = CURLE_OK;
    auto set = [&](CURLcode result) {
        if (code == CURLE_OK) code = result;
    };
    set(curl->easy_setopt(easy, CURLOPT_URL, request.url().c_str()));
    set(curl->easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()));
    set(curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer));
    set(curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody));
    set(curl->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()));
    set(curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader));
    set(curl->easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get()));
    set(curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs));
    set(curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs));
    // Refuses early when the announced length is over the cap; OnBody catches the rest.
    set(curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, maxFileSize));
    // Published sheets answer with a redirect to where the file really is.
    set(curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl->easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS));
    // Addresses come from settings and downloaded data: never let one reach file:// or others.
    // What was asked for over TLS must not come back in the clear: from https, redirects may
    // only lead to https.
    const bool secure = IsHttps(request.url());
#if LIBCURL_VERSION_NUM >= 0x075500
    set(curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS));
    set(curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : ALLOWED_PROTOCOLS));
#else
    set(curl->easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
    set(curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS,
                          static_cast<long>(secure ? CURLPROTO_HTTPS : CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
    if (!transfer->caFile.empty()) set(curl->easy_setopt(easy, CURLOPT_CAINFO, transfer->caFile.c_str()));
    set(curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));  // whatever this libcurl can decode
    set(curl->easy_setopt(easy, CURLOPT_USERAGENT, USER_AGENT));
    set(curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    if (code != CURLE_OK) return fail(curl->easy_strerror(code));

    CURLMcode added = curl->multi_add_handle(multi, easy);
    if (added != CURLM_OK) return fail(curl->multi_strerror(added));
    running.push_back(std::move(transfer));
}

void HttpClient::Complete(Transfer& transfer, int curlCode) {
    HttpRequest& request = *transfer.request;
    long status = 0;
    Curl()->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);

    // libcurl calls a finished exchange a success whatever its status; 404 is still CURLE_OK.
    if (transfer.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        request.Finish(HttpResult::NetworkError, status,
                       "Response too large (over " + std::to_string(transfer.settings.maxBytes) + " bytes)");
    } else if (curlCode != CURLE_OK) {
        std::string message = transfer.errorBuffer[0] != '\0'
                                  ? std::string(transfer.errorBuffer)
                                  : std::string(Curl()->easy_strerror(static_cast<CURLcode>(curlCode)));
        request.Finish(HttpResult::NetworkError, status, std::move(message));
    } else if (status >= 400) {
        request.body_ = std::move(transfer.body);
        std::string line =
            transfer.statusLine.empty() ? "HTTP " + std::to_string(status) : transfer.statusLine;
        request.Finish(HttpResult::ProtocolError, status, std::move(line));
    } else {
        request.body_ = std::move(transfer.body);
        request.Finish(HttpResult::Success, status, "");
    }
}

void HttpClient::Remove(Transfer& transfer) {
    Curl()->multi_remove_handle(multi, transfer.easy);
    auto it = std::find_if(running.begin(), running.end(),
                           [&](const std::unique_ptr<Transfer>& t) { return t.get() == &transfer; });
    if (it != running.end()) running.erase(it);
}

}  // namespace vx
