#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"

namespace vx {

class Button;
class Image;
class Label;

/// Small helpers the scene builders use to lay out UI objects in reference pixels
/// (1080 x 1920, origin bottom-left; positions are element centres).
namespace kit {

GameObject* Canvas(Scene& scene, const std::string& name, int sortingOrder = 0);
/// A plain rectangle object with an Image.
Image* Panel(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size,
             Color color, const std::string& sprite = "");
/// A modal overlay: a full-screen dimmed backdrop named `name` that takes every click, with a
/// window ("Window") of the given size and colour (made opaque) on it. Returns the window; show and
/// hide its parent.
Image* ModalWindow(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size,
                   Color color);
/// An empty UI object (a group or a screen target).
GameObject* Group(Scene& scene, Transform* parent, const std::string& name, Vector2 center = {0, 0},
                  Vector2 size = {0, 0});
Label* Text(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size,
            const std::string& text, float fontSize, Color color = Color::White());
/// A button with a background image and a label child ("Label").
Button* MakeButton(Scene& scene, Transform* parent, const std::string& name, Vector2 center, Vector2 size,
                   const std::string& text, Color color, std::function<void()> onClick = {});

}  // namespace kit
}  // namespace vx
