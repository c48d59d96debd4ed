#pragma once
#include "engine/core/SessionLocals.h"
#include "engine/scene/Broadcast.h"
#include "engine/ui/Image.h"
#include "game/core/Types.h"

namespace vx {

/// Hands the downloaded balance table to every manager when the game scene starts, and shows
/// whether the download reached the server (green) or not (red).
class DebugBalance : public Behaviour {
public:
    Image* connectionImage = nullptr;
    /// The current session's broadcast of the table.
    static Broadcast<const BalanceTable&>& onLoaded() {
        return SessionLocals::Current().Get<Broadcast<const BalanceTable&>>();
    }

    /// Runs before the save broadcast's Start, so managers have their tuning first.
    int ExecutionOrder() const override { return -100; }
    void Start() override;
};

}  // namespace vx
