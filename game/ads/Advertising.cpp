#include "game/ads/Advertising.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/NetworkReachability.h"
#include "game/ads/MediationAds.h"
#include "game/core/GameEnvironment.h"

namespace vx {

bool Advertising::CheckAd() {
    const bool reachable = NetworkReachability::IsReachable();
    if (!reachable) {
        // Callers ask every frame; one probe at a time, and not more often than every few
        // seconds. Its answer only goes to the log: the offer follows the system's report.
        const std::string& probe = GameEnvironment::settings().connectivityProbeUrl;
        if (!probe.empty() && !probing_ &&
            Time::realtimeSinceStartup() - lastProbeAt_ >= PROBE_INTERVAL_SECONDS && isActiveAndEnabled()) {
            lastProbeAt_ = Time::realtimeSinceStartup();
            StartCoroutine(checkInternetConnection([](bool ok) {
                Log::Info(ok ? "Connectivity probe answered" : "Connectivity probe failed");
            }));
        }
    }
    MediationAds* ads = MediationAds::Instance;
    return reachable && ads && ads->HaveRewardAd();
}

Routine Advertising::checkInternetConnection(std::function<void(bool)> action) {
    probing_ = true;
    std::shared_ptr<HttpRequest> request =
        HttpClient::Instance().Get(GameEnvironment::settings().connectivityProbeUrl);
    while (!request->isDone()) co_await NextFrame{};
    probing_ = false;
    const bool ok = request->result() == HttpResult::Success;
    request.reset();
    if (action) action(ok);
}

}  // namespace vx
