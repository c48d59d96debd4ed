#include "game/services/ShareButton.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/ShareSheet.h"
#include "game/services/Rate.h"

namespace vx {

void ShareButton::Awake() {
    url = SHARE_TEXT + Rate::AppDetailsPage(Application::identifier);
}

void ShareButton::ShareMsg() {
    try {
        StartCoroutine(TakeScreenshotAndShare());
    } catch (...) {
        // Sharing is a courtesy: a failure to start it never reaches the player.
    }
}

// The sheet opens after the frame of the press has been drawn, as the pressed button is.
Routine ShareButton::TakeScreenshotAndShare() {
    co_await WaitForEndOfFrame{};
    bool opened = false;
    try {
        opened = ShareSheet::Current().Share(
            {SHARE_SUBJECT, url}, [](ShareResult result, const std::string& target) {
                Log::Info(std::string("Share result: ") + ToString(result) + ", selected app: " + target);
            });
    } catch (...) {
        opened = false;
    }
    if (!opened) Log::Info("Can't Work On this Device");
}

}  // namespace vx
