#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace vx {

/// A lobby button that is drawn only from a given level on.
class LevelButtonUnlock : public Behaviour {
public:
    int minNeedLevel = 0;
    Image* _img = nullptr;

    /// Registers "UpdateState" for delayed calls by name.
    LevelButtonUnlock();
    void Awake() override;
    void OnEnable() override;
    void UpdateState();
};

}  // namespace vx
