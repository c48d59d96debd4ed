#pragma once
#include "engine/scene/Component.h"

namespace vx {

/// Opens the game-modes overlay from the lobby.
class GamemodesPanel : public Behaviour {
public:
    GameObject* gameModesPanel = nullptr;

    void OpenGameModes();
};

}  // namespace vx
