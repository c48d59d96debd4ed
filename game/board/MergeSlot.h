#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace vx {

class Entity;

/// One cell of the merge board. Its look (texture and tint) is what the renderer draws.
class MergeSlot : public Behaviour {
public:
    std::string _defaultSlot = "cell_default";
    std::string _dottedSlot = "cell_dotted";
    Entity* entity = nullptr;
    Transform* tr = nullptr;
    int slotIndex = 0;

    /// The cell's own material: a tint and a texture, private to this cell.
    struct Material {
        Color color = Color::White();
        std::string mainTexture;
    } _meshRenderer;

    void Awake() override;
    /// Tints the cell and picks its texture: dotted (highlighted) or default.
    void SetSlotState(MergeSlotState state, Color color);
};

}  // namespace vx
