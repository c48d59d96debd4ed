#pragma once
#include "engine/scene/Component.h"

namespace vx {

enum class VerticalAlignment { Upper, Middle, Lower };

/// Lines up the active children (their RectTransforms) of its own RectTransform from left to
/// right by their widths (sizeDelta.x), `paddingLeft` in from the left edge and `spacing` apart,
/// each placed vertically by `childAlignment`. Runs every LateUpdate, or at once with Layout().
class HorizontalLayoutGroup : public Behaviour {
public:
    float paddingLeft = 0;
    float paddingRight = 0;
    float spacing = 0;
    VerticalAlignment childAlignment = VerticalAlignment::Middle;

    /// Sets the children's anchored positions now. Does nothing on an object without a
    /// RectTransform.
    void Layout();
    /// The width the active children need, paddings included.
    float PreferredWidth() const;

    void LateUpdate() override { Layout(); }
};

}  // namespace vx
