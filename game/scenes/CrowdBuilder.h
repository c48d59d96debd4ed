#pragma once
#include "engine/scene/GameObject.h"
#include "game/core/Types.h"

namespace vx {

/// Spectators along the side walls of a room: each a body and a head with a hair piece and
/// glasses that its CustomerChanger shows or hides when the room is first shown. Their
/// clothes and skin vary by a fixed dice per room, so a room looks the same every visit.
void AddCrowd(Scene& scene, GameObject& room, LocationName name);

}  // namespace vx
