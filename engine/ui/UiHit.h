#pragma once
#include <initializer_list>

#include "engine/core/Math.h"

namespace vx {

class Button;
class Scene;
class Selectable;

/// Finds what a click at a screen point (reference pixels) lands on.
/// "Top-most" follows drawing order: higher Canvas sortingOrder first, then later in the
/// hierarchy (a later sibling or a child over its parent). Only clickable elements count, and
/// only their own rectangles: images or labels over them do not block the click.
class UiHit {
public:
    /// The top-most clickable Button whose RectTransform::ScreenRect contains `point`, or null.
    static Button* FindButtonAt(Scene& scene, Vector2 point);
    /// The same over every Selectable (buttons and toggles).
    static Selectable* FindSelectableAt(Scene& scene, Vector2 point);
    /// The same over several scenes drawn together (null entries are skipped): the top-most
    /// element of all of them, so a modal backdrop in one covers the others' buttons.
    static Selectable* FindSelectableAt(std::initializer_list<Scene*> scenes, Vector2 point);
};

}  // namespace vx
