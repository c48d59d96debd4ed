#pragma once
#include "engine/render/Letterbox.h"

struct SDL_Renderer;

namespace vx {

class Painter;
class TextCache;

/// The intro clip, drawn in code from its frame number: the game's title growing in over a glow,
/// a fighter and an archer marching toward each other, and sparks circling the title. Drawn
/// over what is below it with `alpha` (0..1) opacity; it leaves the bottom of the screen clear
/// for the loading progress.
void DrawIntroClip(SDL_Renderer* renderer, Painter& painter, TextCache& text, const Letterbox& box,
                   long frame, int frameCount, float alpha);

}  // namespace vx
