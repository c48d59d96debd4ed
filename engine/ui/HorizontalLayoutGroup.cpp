/*
 * Places the active children of a RectTransform side by side by moving a cursor rightwards from
 * the left padding, setting their positions and leaving their sizes alone. PreferredWidth adds up
 * what the children need, and Layout subtracts that from the group's width to find the spare width
 * to share out. Both pick children through LaidOutChild, so the sum and the placement agree on who
 * counts.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"

namespace vx {
namespace {
// Null for an inactive child or one without a RectTransform, which then takes up neither width nor
// spacing.
RectTransform* LaidOutChild(Transform* child) {
    if (!child->gameObject->activeSelf()) return nullptr;
    return dynamic_cast<RectTransform*>(child);
}
}  // namespace

void HorizontalLayoutGroup::Layout() {
    auto* group = dynamic_cast<RectTransform*>(transform);
    if (!group) return;
    const float width = group->sizeDelta.x;
    const float height = group->sizeDelta.y;
    // Children are placed in the group's local space, whose origin is the group's pivot.
    float cursor = -group->pivot.x * width + paddingLeft;
    float extra = 0;  // added to each child's slot
    if (childForceExpandWidth) {
        int count = 0;
        for (Transform* t : transform->children()) count += LaidOutChild(t) ? 1 : 0;
        // With width 500, two children of 100, spacing 20 and no paddings, 220 is needed and each
        // slot gains 140: the children start at 70 and 330, leaving 70 free at both ends. The max
        // keeps an overfull row at its normal spacing.
        if (count > 0) extra = std::max(0.0f, width - PreferredWidth()) / static_cast<float>(count);
    }
    const float top = (1 - group->pivot.y) * height;
    const float bottom = -group->pivot.y * height;
    for (Transform* t : transform->children()) {
        RectTransform* child = LaidOutChild(t);
        if (!child) continue;
        const float w = child->sizeDelta.x;
        const float h = child->sizeDelta.y;
        float y = 0;
        switch (childAlignment) {
            case VerticalAlignment::Upper:
                y = top - (1 - child->pivot.y) * h;
                break;
            case VerticalAlignment::Middle:
                // The second term makes up for an off-centre pivot, so the child's middle, not its
                // pivot, lands on the group's middle.
                y = (top + bottom) * 0.5f + (child->pivot.y - 0.5f) * h;
                break;
            case VerticalAlignment::Lower:
                y = bottom + child->pivot.y * h;
                break;
        }
        child->SetAnchoredPosition({cursor + extra * 0.5f + child->pivot.x * w, y});
        cursor += w + extra + spacing;
    }
}

float HorizontalLayoutGroup::PreferredWidth() const {
    float width = paddingLeft + paddingRight;
    int count = 0;
    for (Transform* t : transform->children()) {
        if (RectTransform* child = LaidOutChild(t)) {
            width += child->sizeDelta.x;
            ++count;
        }
    }
    return count > 0 ? width + spacing * static_cast<float>(count - 1) : width;
}

}  // namespace vx
