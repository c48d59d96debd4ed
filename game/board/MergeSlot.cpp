#include "game/board/MergeSlot.h"

namespace vx {

void MergeSlot::Awake() {
    tr = transform;
    // Each cell owns its material record, so tinting one cell never tints another. A cell at
    // rest shows the default picture.
    if (_meshRenderer.mainTexture.empty()) _meshRenderer.mainTexture = _defaultSlot;
}

void MergeSlot::SetSlotState(MergeSlotState state, Color color) {
    _meshRenderer.color = color;
    _meshRenderer.mainTexture = state == MergeSlotState::Dotted ? _dottedSlot : _defaultSlot;
}

}  // namespace vx
