#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// Opens and closes the settings overlay; the game stands still (time scale 0) while it is open.
class SettingsPanel : public Behaviour {
public:
    bool _settingsInGameOpened = false;
    bool _settingsResultOpened = false;

    void OpenSettings();
    void CloseSettings();
};

}  // namespace vx
