#pragma once
#include <functional>

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace vx {

/// The test that reward buttons make before offering a rewarded video.
class Advertising : public Singleton<Advertising> {
public:
    /// A rewarded video can be offered now: the network is reachable and the ad service has a
    /// video ready. Both are asked on every call (the result screen asks every frame).
    bool CheckAd();
    /// CheckAd on the running instance; false while there is none (a scene built without ads).
    static bool CanOfferRewardedVideo() { return Instante && Instante->CheckAd(); }
    void OnDisable() override { probing_ = false; }  // a probe in flight dies with the object
    /// Sends one GET to the connectivity probe address and tells `action` whether it ended
    /// without an error.
    Routine checkInternetConnection(std::function<void(bool)> action);

    /// Seconds of real time between two probes while the system reports no network.
    static constexpr double PROBE_INTERVAL_SECONDS = 10.0;

private:
    bool probing_ = false;
    double lastProbeAt_ = -1e9;
};

}  // namespace vx
