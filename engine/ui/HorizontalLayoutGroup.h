#pragma once
#include "engine/scene/Component.h"

namespace vx {

enum class VerticalAlignment { Upper, Middle, Lower };

/// Lines up the active children (their RectTransforms) of its own RectTransform from left to
/// right by their widths (sizeDelta.x), `paddingLeft` in from the left edge and `spacing` apart,
/// each placed vertically by `childAlignment`. Runs every LateUpdate, or at once with Layout().
///
/// With `childForceExpandWidth` the group's width that the children and paddings do not need is
/// shared out equally: each child gets a wider slot and sits in its middle (a row of cards that
/// stays centred, whatever the paddings and spacing). A negative spacing then pulls the slots,
/// and so the children, together.
class HorizontalLayoutGroup : public Behaviour {
public:
    float paddingLeft = 0;
    float paddingRight = 0;
    float spacing = 0;
    VerticalAlignment childAlignment = VerticalAlignment::Middle;
    bool childForceExpandWidth = false;

    /// Sets the children's anchored positions now. Does nothing on an object without a
    /// RectTransform.
    void Layout();
    /// The width the active children need, paddings included.
    float PreferredWidth() const;

    void LateUpdate() override { Layout(); }
};

}  // namespace vx
