#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Text drawn inside its RectTransform. A disabled Label is not drawn.
class Label : public Behaviour {
public:
    Label() { drawKind_ = DrawKind::Label; }
    std::string text;  // UTF-8; '\n' breaks lines
    Color color = Color::White();
    float fontSize = 36;  // reference pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
};

}  // namespace vx
