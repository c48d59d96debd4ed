#pragma once
#include <string>

#include "engine/platform/PushService.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace vx {

/// Starts the push-messaging service and logs its token and message events. Where the service
/// is not available (the desktop) it logs why and the game goes on without push messages.
class Notif : public Behaviour {
public:
    PushService::App* app = nullptr;  // kept once the service has started; not used further

    void Start() override;
    /// Logs that a registration token arrived; the token itself is never written anywhere.
    void OnTokenReceived(const std::string& sender, const std::string& token);
    void OnMessageReceived(const std::string& sender, const PushMessage& e);

private:
    Routine InitPush();
};

}  // namespace vx
