/*
 * Refreshes the version label each time the component is enabled, if set.
 */
#include "game/battle/GameVersion.h"

#include "engine/platform/Application.h"

namespace vx {

void GameVersion::OnEnable() {
    if (txt) txt->text = "v" + Application::version();
}

}  // namespace vx
