#pragma once
#include "engine/scene/SceneManager.h"

namespace vx {

class Scene;

/// Names of the two scenes.
inline constexpr const char* LOADING_SCENE = "Loading";
inline constexpr const char* GAME_SCENE = "Game";

/// Registers the loading scene and the game scene with their builders.
void RegisterGameScenes(SceneManager& scenes);

/// The loading scene: the balance downloader, the intro video and the progress label.
void BuildLoadingScene(Scene& scene);
/// The game scene: camera, board, enemy slots, rooms, managers, pool and HUD.
void BuildGameScene(Scene& scene);

}  // namespace vx
