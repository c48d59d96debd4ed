#include "game/services/ShareNotice.h"

#include "engine/platform/ShareSheet.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace vx {

// The share sheet outlives the scene: it reaches the notice only while the notice is there.
void ShareNotice::OnEnable() {
    ShareSheet::notice() = [this](const std::string& message) { Show(message); };
}

void ShareNotice::OnDisable() {
    ShareSheet::notice() = nullptr;
}

void ShareNotice::Post(const std::string& message) {
    if (ShareNotice* notice = Instante) notice->Show(message);
}

void ShareNotice::Show(const std::string& message) {
    if (text) text->text = message;
    if (panel) panel->SetActive(true);
    StopCoroutine(hiding_);
    hiding_ = StartCoroutine(HideLater());
}

Routine ShareNotice::HideLater() {
    co_await WaitForSecondsRealtime{SHOW_SECONDS};
    if (panel) panel->SetActive(false);
}

}  // namespace vx
