/*
 * Builds UI objects at fixed reference-pixel positions on a 1080 x 1920 screen. Panel, Text and
 * Group go through UiObject, which creates, places and sizes the object, and the first two then
 * add a component and fill in its fields. ModalWindow and MakeButton are composed from those
 * pieces. A nested object is given its own screen centre, not an offset from its parent.
 */
#include "game/scenes/SceneKit.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace vx::kit {
namespace {

// The last argument of CreateObject has to yield an object whose transform is a RectTransform,
// because the static_cast does not check it.
GameObject* UiObject(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* go = scene.CreateObject(name, parent, true);
    auto* rt = static_cast<RectTransform*>(go->transform);
    // Positions are given on the screen; children of a UI parent keep them as screen points.
    rt->SetPosition({center.x, center.y, 0});
    rt->sizeDelta = size;
    return go;
}

}  // namespace

GameObject* Canvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject* go = scene.CreateObject(name, nullptr, true);
    auto* rt = static_cast<RectTransform*>(go->transform);
    rt->pivot = {0, 0};
    rt->sizeDelta = {1080, 1920};
    go->AddComponent<vx::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

Image* Panel(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size,
             Color color, const std::string& sprite) {
    Image* img = UiObject(scene, parent, name, center, size)->AddComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    return img;
}

Image* ModalWindow(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size,
                   Color color) {
    // Black at 0.45 alpha lets 55% of the picture underneath show through. The window is made a
    // child of this backdrop, so hiding the backdrop hides both.
    Image* backdrop = Panel(scene, parent, name, {540, 960}, {1080, 1920}, {0, 0, 0, 0.45f});
    backdrop->raycastTarget = true;  // nothing under an open overlay can be pressed
    // The window itself is opaque: through a translucent one the lobby's words (MODES, CARDS)
    // showed as ghosts among the window's own.
    Image* window = Panel(scene, backdrop->transform, "Window", center, size, {color.r, color.g, color.b, 1});
    window->raycastTarget = true;
    return window;
}

GameObject* Group(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size) {
    return UiObject(scene, parent, name, center, size);
}

Label* Text(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size,
            const std::string& text, float fontSize, Color color) {
    Label* label = UiObject(scene, parent, name, center, size)->AddComponent<Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

Button* MakeButton(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size,
                   const std::string& text, Color color, std::function<void()> onClick) {
    Image* bg = Panel(scene, parent, name, center, size, color, "button");
    Button* button = bg->gameObject->AddComponent<Button>();
    // The label reuses the button's centre because positions are screen points. Its font is 42% of
    // the button's height, so a button 100 high gets size 42. With empty text there is no "Label"
    // child to find.
    if (!text.empty()) Text(scene, bg->transform, "Label", center, size, text, size.y * 0.42f);
    // Calling an empty std::function throws, so a button made without onClick gets no listener
    // here.
    if (onClick) button->AddListener(std::move(onClick));
    return button;
}

}  // namespace vx::kit
