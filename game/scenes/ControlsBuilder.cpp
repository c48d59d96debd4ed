#include "game/scenes/ControlsBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "game/board/BoardCursor.h"
#include "game/scenes/SceneKit.h"

namespace vx {

namespace {

// Above the house ads and the sample ad, so the ring is seen on a full-screen ad's close button.
constexpr int CONTROLS_SORTING_ORDER = 2000;

// The buttons that close or decline the panel they sit on: the back key presses them. (The ads
// mark their own close buttons: they live in the scene that survives scene changes.)
constexpr const char* BACK_BUTTONS[] = {
    "SettingsCloseButton", "GameModesCloseButton", "CollectionCloseButton", "CardInfoButton",
    "BonusNoThanksButton", "SkillNoThanksButton",  "NoThanksButton",
};

Outline* MakeOutline(Scene& scene, Transform* parent, const std::string& name, Color color, float thickness) {
    GameObject* go = kit::Group(scene, parent, name);
    auto* outline = go->AddComponent<Outline>();
    outline->thickness = thickness;
    const char* edges[] = {"Top", "Bottom", "Left", "Right"};
    for (size_t i = 0; i < outline->edges.size(); ++i) {
        Image* bar = kit::Panel(scene, go->transform, edges[i], {540, 960}, {1, 1}, color);
        outline->edges[i] = static_cast<RectTransform*>(bar->transform);
    }
    go->SetActive(false);
    return outline;
}

}  // namespace

Controls BuildControls(Scene& scene, MergeGrid* grid) {
    for (const char* name : BACK_BUTTONS) {
        if (GameObject* go = scene.Find(name)) {
            if (Button* b = go->GetComponent<Button>()) b->cancel = true;
        }
    }
    GameObject* canvas = kit::Canvas(scene, "ControlsCanvas", CONTROLS_SORTING_ORDER);
    Controls controls;
    GameObject* keys = scene.CreateObject("KeyboardControls");
    controls.focus = keys->AddComponent<FocusRing>();
    controls.focus->ring = MakeOutline(scene, canvas->transform, "FocusRing", {1, 0.92f, 0.3f, 1}, 8);
    controls.cursor = keys->AddComponent<BoardCursor>();
    controls.cursor->grid = grid;
    controls.cursor->focus = controls.focus;
    controls.cursor->marker =
        MakeOutline(scene, canvas->transform, "BoardCursor", controls.cursor->idleColor, 10);
    BoardCursor* cursor = controls.cursor;
    controls.focus->otherControl = [cursor] { return cursor->Available(); };
    return controls;
}

}  // namespace vx
