#pragma once
#include "engine/scene/Component.h"

namespace vx {

class GameObject;

/// Varies a crowd figure's looks: when the figure starts, its hair piece and its glasses are
/// each shown or hidden at random, independently, each half the time.
class CustomerChanger : public Behaviour {
public:
    GameObject* hair = nullptr;
    GameObject* glasses = nullptr;

    void Start() override;
};

}  // namespace vx
