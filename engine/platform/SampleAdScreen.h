#pragma once
#include <functional>

#include "engine/platform/MediationSdk.h"
#include "engine/scene/Component.h"

namespace vx {

class Button;
class Image;
class Label;
class SceneManager;

/// What the simulated ad network puts on screen: a full-screen sample ad, clearly labelled as
/// such, with a countdown and a close button (`AdCloseButton`) that can be pressed once the
/// countdown has ended; and a sample banner strip along the bottom edge. Lives among the
/// objects that survive scene changes, drawn above everything else, and drives the network's
/// clock from its Update.
class SampleAdScreen : public Behaviour {
public:
    static constexpr int SORTING_ORDER = 1000;
    static constexpr float BANNER_HEIGHT = 110;

    /// Builds the screen (hidden) in the surviving root of `scenes`.
    static SampleAdScreen* Build(SceneManager& scenes);
    ~SampleAdScreen() override;

    /// Called every frame with the frame's real seconds (ads play whatever the time scale).
    std::function<void(float)> tick;
    /// The close button was pressed.
    std::function<void()> closePressed;

    void Update() override;

    void ShowFullScreen(AdFormat format);
    void HideFullScreen();
    /// Seconds left of the countdown; 0 ends it and makes the close button usable.
    void SetCountdown(float secondsLeft);
    void SetBannerShown(bool shown);

    bool fullScreenShown() const;
    bool bannerShown() const;
    Button* closeButton() const { return closeButton_; }

private:
    GameObject* fullScreen_ = nullptr;
    GameObject* banner_ = nullptr;
    Label* kind_ = nullptr;
    Label* countdown_ = nullptr;
    Button* closeButton_ = nullptr;
    Image* closeImage_ = nullptr;
    AdFormat format_ = AdFormat::None;
    int shownSeconds_ = -1;  // the whole seconds on the label, so it is rewritten only on a change
};

}  // namespace vx
