#pragma once
#include <string_view>

#include "engine/core/Math.h"

namespace vx {

class Painter;

/// Pictures of the card collection and the tutorial, drawn from shapes:
/// - "portrait-fighter-N", "portrait-archer-N" (N = 1..10): a unit's bust on a round backdrop,
///   the fighter square-shouldered with shield and sword, the archer round with a pointed hood
///   and a bow; pale at level 1, deep at level 10, like the figures on the board;
/// - "card-fighter-N", "card-archer-N": the same portrait on a small card (the flying card);
/// - "hand-down": a hand pointing down with its index finger (tutorial pointers);
/// - "glow": a burst of rays (a new card's shine); "lock": a padlock.
/// The rectangle is in surface pixels (y down); `tint`'s alpha fades the whole picture, its
/// colour tints "glow", "lock" and "hand-down". False when the sprite is not one of these.
bool DrawCardSprite(Painter& painter, std::string_view sprite, float x, float y, float w, float h,
                    Color tint);

}  // namespace vx
