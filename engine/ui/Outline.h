#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

class RectTransform;

/// A rectangle's outline made of four thin UI bars (top, bottom, left, right), placed around a
/// screen rectangle on demand: the keyboard's focus ring and the board cursor.
class Outline : public Behaviour {
public:
    /// The four bars, children of this object: their images give the colour.
    std::array<RectTransform*, 4> edges{};
    float thickness = 8;  // reference pixels

    /// Puts the outline around the rectangle of `size` centred at `centre` (reference pixels)
    /// and shows it.
    void Place(Vector2 centre, Vector2 size);
    /// Shows or hides the outline.
    void Show(bool shown);
    /// Gives every bar this colour.
    void SetColor(Color color);
};

}  // namespace vx
