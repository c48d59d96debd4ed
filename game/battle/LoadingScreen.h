#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"
#include "engine/video/VideoPlayer.h"

namespace vx {

/// Fades in the intro video, loads the game scene in the background and switches to it once
/// the scene is ready, the video is nearly over and the balance table is downloaded.
class LoadingScreen : public Behaviour {
public:
    Label* progressText = nullptr;
    std::string loadScene = "Game";
    VideoPlayer* _player = nullptr;

    void Start() override;
    Routine LoadGameAsync();
};

}  // namespace vx
