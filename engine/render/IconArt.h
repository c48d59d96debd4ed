#pragma once
#include <string_view>

#include "engine/core/Math.h"

namespace vx {

class Painter;

/// Small pictures drawn from shapes, for sprites the game names but no art file provides: the
/// icon family "icon-NAME" (bolt, frost, heal, shield, meteor, rocket, armor, sword, hourglass,
/// star, gold, heart, video), its dimmed twin "icon-NAME-off", level pips ("pip-on", "pip-off")
/// and stars ("star-full", "star-empty"). The rectangle is in surface pixels (y down); `tint`'s
/// alpha fades the whole picture. False when the sprite is not one of these.
bool DrawIconSprite(Painter& painter, std::string_view sprite, float x, float y, float w, float h,
                    Color tint);

}  // namespace vx
