#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace vx {

/// Shows "v" + the app's version.
class GameVersion : public Behaviour {
public:
    Label* txt = nullptr;
    void OnEnable() override;
};

}  // namespace vx
