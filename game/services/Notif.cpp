#include "game/services/Notif.h"

#include <memory>

#include "engine/core/Log.h"

namespace vx {

namespace {
// A sender comes from outside: control characters would let it forge lines of the log.
std::string Printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return out;
}
}  // namespace

void Notif::Start() {
    StartCoroutine(InitPush());
}

// The check may finish on another thread; its answer is taken up here, on the main thread.
Routine Notif::InitPush() {
    PushService& service = PushService::Current();
    std::shared_ptr<PushService::DependencyCheck> check = service.CheckAndFixDependenciesAsync();
    while (!check->done.load(std::memory_order_acquire)) co_await NextFrame{};
    if (check->status == PushDependencyStatus::Available) {
        app = service.DefaultApp();
        service.tokenReceived.Subscribe(this, [this](const std::string& sender, const std::string& token) {
            OnTokenReceived(sender, token);
        });
        service.messageReceived.Subscribe(
            this, [this](const std::string& sender, const PushMessage& e) { OnMessageReceived(sender, e); });
        Log::Info("Push messaging initialised");
    } else {
        Log::Error(std::string("Could not resolve all push messaging dependencies: ") +
                   ToString(check->status) + "; push messages cannot be used");
    }
}

void Notif::OnTokenReceived(const std::string& /*sender*/, const std::string& /*token*/) {
    Log::Info("Received Reg Token:");
}

void Notif::OnMessageReceived(const std::string& /*sender*/, const PushMessage& e) {
    Log::Info("Received a new Message from: " + Printable(e.from));
}

}  // namespace vx
