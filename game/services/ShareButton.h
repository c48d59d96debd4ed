#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace vx {

/// Shares an invitation to play, with a link to the game's store page, through the platform's
/// share sheet (on the desktop: the clipboard and a short notice).
class ShareButton : public Behaviour {
public:
    static constexpr const char* SHARE_TEXT = "Play Vantrix and Have Fun!! ";
    static constexpr const char* SHARE_SUBJECT = "Huebound";

    std::string url;  // the share text, built when the button is created

    void Awake() override;
    /// Shares once the current frame has ended.
    void ShareMsg();

private:
    Routine TakeScreenshotAndShare();
};

}  // namespace vx
