#pragma once
#include "engine/scene/Scene.h"

namespace vx {

class BoardCursor;
class FocusRing;
class MergeGrid;

/// The keyboard and game-controller controls of the game scene.
struct Controls {
    FocusRing* focus = nullptr;
    BoardCursor* cursor = nullptr;
};

/// Builds the focus ring over the buttons and the board cursor on a canvas above everything
/// (ads included), and marks the close and decline buttons of every panel as what the back key
/// presses. Call after the HUD, the overlays and the ads are built.
Controls BuildControls(Scene& scene, MergeGrid* grid);

}  // namespace vx
