#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// Quits the app when the back key (Escape) is released. There is no confirmation.
class AppQuit : public Behaviour {
public:
    void Update() override;
};

}  // namespace vx
