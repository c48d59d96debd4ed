/*
 * Fetches a text from the Android activity, cuts campaign values out of it by position and sends
 * them in one web request. Start makes a first call to the activity and schedules GetUTM, which
 * reads the text again, stores the parts and builds the address that Upload requests. The address
 * stays in CallUtmParameter, which Upload reads again at each retry. The preference FirstCallUTM
 * closes the chain: Upload sets it after status 200 and Start then returns early, while a run that
 * stops sooner leaves it unset.
 */
#include "game/services/GetUtmParameter.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Json.h"
#include "engine/net/Url.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/GameEnvironment.h"

namespace vx {

namespace {

// The referrer in query form, split at every '=' and every '&'; empty pieces count.
std::vector<std::string> SplitReferrer(const std::string& text) {
    // Starting with one empty piece keeps back() valid for the first character, and makes an empty
    // text give one piece, not none.
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '=' || c == '&') {
            // A separator opens a new piece at once, so "a=&b=c" gives "a", "", "b", "c" and the
            // later pieces keep their positions.
            pieces.emplace_back();
        } else {
            pieces.back().push_back(c);
        }
    }
    return pieces;
}

// An offline device retries every six frames for as long as the game runs: the first failures
// are logged in full, later ones only now and then with their count.
constexpr int LOGGED_FAILURES = 3;
constexpr int FAILURE_LOG_INTERVAL = 100;

}  // namespace

void GetUtmParameter::Awake() {
    // Start schedules GetUTM by this name, so the two strings must stay equal.
    RegisterMethod("GetUTM", [this] { GetUTM(); });
}

void GetUtmParameter::Start() {
    AndroidBridge* bridge = AndroidBridge::Current();
    if (!bridge || PreferenceStore::Instance().GetInt("FirstCallUTM", 0) == 1) return;
    bridge->SetDebugLogging(true);
    std::unique_ptr<AndroidBridge::Object> activity = bridge->NewObject(ACTIVITY_CLASS);
    if (!activity) return;
    // No answer here ends the attempt for this run, since GetUTM is not scheduled.
    std::optional<std::string> answer = activity->CallString("getDataFix");
    if (!answer) return;
    s1 = *answer;
    activity.reset();
    Invoke("GetUTM", 2.0f);
}

void GetUtmParameter::GetUTM() {
    AndroidBridge* bridge = AndroidBridge::Current();
    if (!bridge) return;
    bridge->SetDebugLogging(true);
    std::unique_ptr<AndroidBridge::Object> activity = bridge->NewObject(ACTIVITY_CLASS);
    if (!activity) return;
    std::optional<std::string> answer = activity->CallString("getDataFixMe");
    if (!answer) return;
    s1 = *answer;

    PreferenceStore& prefs = PreferenceStore::Instance();
    const std::vector<std::string> pieces = SplitReferrer(s1);
    // The parts are found by position, not by key: "k1=v1&k2=v2" gives four pieces, with v1 at
    // index 1 and v2 at index 3.
    if (pieces.size() < 2) {
        Log::Error("GetUTM failed: the install referrer has no campaign source");
        return;
    }
    prefs.SetString("utmSource", pieces[1]);
    Log::Info("utmSource : " + prefs.GetString("utmSource", ""));
    // The source is already stored at this point, but without a fourth piece nothing is uploaded.
    if (pieces.size() < 4) {
        Log::Error("GetUTM failed: the install referrer has no campaign medium");
        return;
    }
    prefs.SetString("utmMedium", pieces[3]);
    Log::Info("utmMedium : " + prefs.GetString("utmMedium", ""));
    prefs.SetString("referrerUrl", s1);
    Log::Info("referrerUrl : " + prefs.GetString("referrerUrl", ""));

    // Each value is percent-encoded, the referrer's own '=' and '&' too: unencoded they would
    // end adv_sub5 early and add parameters of the referrer's choosing.
    CallUtmParameter = GameEnvironment::settings().attributionBaseUrl + RECORD_PATH +
                       PercentEncode(pieces[3]) + "&adv_sub5=" + PercentEncode(s1);
    StartCoroutine(Upload());
}

Routine GetUtmParameter::Upload() {
    // The wait comes before each request, the first included, and spaces out the retries.
    for (int i = 0; i < RETRY_FRAMES; ++i) co_await NextFrame{};
    std::shared_ptr<HttpRequest> request = HttpClient::Instance().Get(CallUtmParameter);
    while (!request->isDone()) co_await NextFrame{};
    if (request->result() != HttpResult::Success) {
        LogFailure(request->error());
        // The finished request is let go before a new run of Upload makes its own; this run then
        // ends at co_return.
        request.reset();
        StartCoroutine(Upload());
        co_return;
    }
    const std::string answer = DecodeAttributionText(request->text());
    request.reset();
    Log::Info(Excerpt(answer));
    const std::optional<Response> parsed = ParseAttributionAnswer(answer);
    if (!parsed) {
        Log::Warning("Attribution answer is not a JSON object; the report is made again at the next start");
        co_return;
    }
    const Response& response = *parsed;
    // This is the status inside the parsed answer, not the HTTP result checked above; another
    // value is not retried in this run.
    if (response.status == 200) {
        PreferenceStore::Instance().SetInt("FirstCallUTM", 1);
        Log::Info("UTM Parameter Call Success!");
    } else {
        Log::Warning("Attribution answered status " + std::to_string(response.status) +
                     "; the report is made again at the next start");
    }
}

void GetUtmParameter::LogFailure(const std::string& error) {
    failedUploads_ += 1;
    // Failures 1 to 3 are logged in full, then numbers 100, 200 and so on.
    if (failedUploads_ <= LOGGED_FAILURES) {
        Log::Warning("Attribution upload failed: " + error);
    } else if (failedUploads_ % FAILURE_LOG_INTERVAL == 0) {
        Log::Warning("Attribution upload still failing after " + std::to_string(failedUploads_) +
                     " attempts: " + error);
    }
}

}  // namespace vx
