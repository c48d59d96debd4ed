#pragma once
#include "engine/scene/Scene.h"

namespace vx {

class SwitchToggle;

/// What the settings window holds besides its title and close button.
struct SettingsControls {
    SwitchToggle* sound = nullptr;
    SwitchToggle* vibration = nullptr;
};

/// The sound and vibration switches ("SoundToggle", "VibrationToggle") and the share, rate and
/// more-games buttons ("ShareButton", "RateButton", "MoreGamesButton") on the settings window.
/// The sound switch applies the new setting to the audio manager once it has been stored.
SettingsControls BuildSettingsControls(Scene& scene, Transform* window);

/// The notice the share sheet shows ("ShareNotice"), hidden until then, under `root`.
void BuildShareNotice(Scene& scene, Transform* root);

}  // namespace vx
