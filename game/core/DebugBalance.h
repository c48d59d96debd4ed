#pragma once
#include "engine/scene/Broadcast.h"
#include "engine/ui/Image.h"
#include "game/core/Types.h"

namespace vx {

/// Hands the downloaded balance table to every manager when the game scene starts, and shows
/// whether the download reached the server (green) or not (red).
class DebugBalance : public Behaviour {
public:
    Image* connectionImage = nullptr;
    static inline Broadcast<const BalanceTable&> onLoaded;

    /// Runs before the save broadcast's Start, so managers have their tuning first.
    int ExecutionOrder() const override { return -100; }
    void Start() override;
};

}  // namespace vx
