/*
 * Passes the loader's table to subscribers at scene start; without a loader, nothing is coloured
 * or broadcast.
 */
#include "game/core/DebugBalance.h"

#include "game/core/DebugBalanceLoaded.h"

namespace vx {

void DebugBalance::Start() {
    DebugBalanceLoaded* loader = DebugBalanceLoaded::Instante;
    if (!loader) return;
    if (connectionImage) connectionImage->color = loader->correctConnection ? Color::Green() : Color::Red();
    onLoaded().Invoke(loader->data);
}

}  // namespace vx
