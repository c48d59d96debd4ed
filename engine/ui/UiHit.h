#pragma once
#include <initializer_list>
#include <vector>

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
    /// Every clickable element that a click at the centre of its own rectangle would reach (so
    /// nothing covers it there), over several scenes drawn together, in reading order: rows from
    /// the top of the screen down, left to right within a row. What keyboard focus can reach.
    static void FindUncovered(std::initializer_list<Scene*> scenes, std::vector<Selectable*>& out);
    /// The centre of an element's rectangle in reference pixels (0, 0 without a RectTransform).
    static Vector2 Centre(const Selectable& element);
    /// The top-most element that shows at `point` but is not interactable (a locked button),
    /// when no clickable element is over it there; null otherwise.
    static Selectable* FindLockedAt(std::initializer_list<Scene*> scenes, Vector2 point);
};

}  // namespace vx
