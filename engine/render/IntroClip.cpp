/*
 * Paints one frame of a short title animation straight onto the renderer. The frame number becomes
 * a progress t from 0 to 1, and each motion is a function of t alone, so nothing is carried
 * between calls and frames can be drawn in any order. Positions are in reference units, mapped
 * through the letterbox. The layers go from back to front: stage, glow, title, subtitle, fighters,
 * sparks.
 */
#include "engine/render/IntroClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/TextCache.h"

namespace vx {
namespace {

constexpr Color GOLD{1.0f, 0.80f, 0.22f, 1};
constexpr Color BLUE{0.30f, 0.55f, 0.95f, 1};
constexpr Color RED{0.92f, 0.30f, 0.28f, 1};

Color Faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// Cubic ease: fast at first, slowing to a stop, so t = 0.5 already gives 0.875. The clamp lets
// callers pass t times a factor to finish early and then hold at 1.
float EaseOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// A unit's outline seen from the side, `s` surface pixels per reference unit: a box body with a
// shield (fighter) or a round body under a pointed hood with a bow (archer).
void Fighter(Painter& p, float x, float y, float s, float alpha) {
    p.FillRoundedRect(x - 40 * s, y - 150 * s, 80 * s, 110 * s, 12 * s, Faded(BLUE, alpha));
    p.FillEllipse(x, y - 185 * s, 30 * s, 30 * s, Faded(BLUE, alpha));
    p.FillRoundedRect(x + 30 * s, y - 140 * s, 22 * s, 90 * s, 6 * s, Faded({0.75f, 0.8f, 0.9f, 1}, alpha));
    p.FillRect(x - 35 * s, y - 40 * s, 25 * s, 40 * s, Faded(BLUE, alpha));
    p.FillRect(x + 10 * s, y - 40 * s, 25 * s, 40 * s, Faded(BLUE, alpha));
}

void Archer(Painter& p, float x, float y, float s, float alpha) {
    p.FillRoundedRect(x - 35 * s, y - 150 * s, 70 * s, 120 * s, 30 * s, Faded(RED, alpha));
    p.Triangle({x - 38 * s, y - 150 * s}, {x + 38 * s, y - 150 * s}, {x, y - 235 * s}, Faded(RED, alpha));
    p.Arc(x - 30 * s, y - 120 * s, 70 * s, 80 * s, 200, 140, Faded({0.85f, 0.65f, 0.35f, 1}, alpha));
    p.FillRect(x - 30 * s, y - 35 * s, 22 * s, 35 * s, Faded(RED, alpha));
    p.FillRect(x + 8 * s, y - 35 * s, 22 * s, 35 * s, Faded(RED, alpha));
}

}  // namespace

void DrawIntroClip(SDL_Renderer* renderer, Painter& painter, TextCache& text, const Letterbox& box,
                   long frame, int frameCount, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0) return;
    // Dividing by frameCount - 1 makes the last frame land exactly on 1: frame 30 of 61 gives 0.5.
    // A clip of one frame or fewer shows the finished picture.
    const float t =
        frameCount > 1
            ? std::clamp(static_cast<float>(frame) / static_cast<float>(frameCount - 1), 0.0f, 1.0f)
            : 1.0f;
    const float s = box.scale;
    auto at = [&box](float x, float y) { return box.ToSurface({x, y}); };

    // A dark stage across the middle, with a glow that breathes behind the title.
    Vector2 stageTop = at(0, 1500);
    painter.FillRect(box.x, stageTop.y, box.width, 900 * s, {0.04f, 0.05f, 0.10f, 0.88f * alpha});
    Vector2 centre = at(540, 1180);
    // Swings between 0 and 1, two full breaths over the clip.
    const float pulse = 0.5f + 0.5f * std::sin(t * 2 * PI * 2);
    // Three faint ellipses with base radii of 430, 340 and 250 units overlap, so the glow builds
    // up towards the centre.
    for (int i = 3; i >= 1; --i) {
        float r = (160 + 90 * static_cast<float>(i) + 30 * pulse) * s;
        painter.FillEllipse(centre.x, centre.y, r, r * 0.55f, {1.0f, 0.65f, 0.2f, 0.07f * alpha});
    }

    // The title grows in during the first third and then stays.
    const float grow = EaseOut(t * 3);
    // The text is requested at one fixed size and the copy is scaled from 0.6 to 1, so the growth
    // needs no new font size for each frame.
    TextCache::Text title = text.Get("VANTRIX", static_cast<int>(std::lround(170 * s)), true);
    if (title.texture) {
        const float w = static_cast<float>(title.width) * (0.6f + 0.4f * grow);
        const float h = static_cast<float>(title.height) * (0.6f + 0.4f * grow);
        SDL_FRect shadow{centre.x - w * 0.5f + 6 * s, centre.y - h * 0.5f + 8 * s, w, h};
        // Shadow and title share one texture, so colour and alpha are set anew before each copy.
        // These settings stay on the texture after the call.
        SDL_SetTextureColorMod(title.texture, 0, 0, 0);
        SDL_SetTextureAlphaMod(title.texture, static_cast<Uint8>(120 * alpha * grow));
        SDL_RenderCopyF(renderer, title.texture, nullptr, &shadow);
        SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        SDL_SetTextureColorMod(title.texture, 255, 204, 56);
        SDL_SetTextureAlphaMod(title.texture, static_cast<Uint8>(255 * alpha * grow));
        SDL_RenderCopyF(renderer, title.texture, nullptr, &dst);
    }
    TextCache::Text sub = text.Get("MERGE  \xC2\xB7  BATTLE", static_cast<int>(std::lround(52 * s)), true);
    if (sub.texture) {
        // Invisible until t = 0.25, then fades in and is full at t = 0.5.
        const float appear = std::clamp((t - 0.25f) * 4, 0.0f, 1.0f);
        Vector2 p = at(540, 1030);
        SDL_FRect dst{p.x - static_cast<float>(sub.width) * 0.5f, p.y - static_cast<float>(sub.height) * 0.5f,
                      static_cast<float>(sub.width), static_cast<float>(sub.height)};
        SDL_SetTextureColorMod(sub.texture, 230, 235, 255);
        SDL_SetTextureAlphaMod(sub.texture, static_cast<Uint8>(255 * alpha * appear));
        SDL_RenderCopyF(renderer, sub.texture, nullptr, &dst);
    }

    // Two champions march in from the sides and square up below the title.
    const float march = EaseOut(t * 1.6f);
    // The bounce is at most 10 units high and shrinks as the march slows, reaching zero at t =
    // 0.625, when both stand still.
    const float step = std::fabs(std::sin(t * 2 * PI * 6)) * 10 * (1 - march);
    Vector2 ground = at(0, 720);
    painter.FillRect(box.x, ground.y, box.width, 6 * s, {1, 1, 1, 0.15f * alpha});
    // The fighter goes from -100 to 340 and the archer from 1180 to 740, mirrored about the middle
    // at 540.
    Fighter(painter, box.x + (-100 + 440 * march) * s, ground.y - step * s, s, alpha);
    Archer(painter, box.x + (1180 - 440 * march) * s, ground.y - step * s, s, alpha);

    // Sparks circling the title.
    for (int i = 0; i < 8; ++i) {
        // Eight sparks sit 45 degrees apart and make one and a half turns over the clip.
        float a = (t * 1.5f + static_cast<float>(i) / 8.0f) * 2 * PI;
        float r = 330 * s;
        float x = centre.x + std::cos(a) * r;
        float y = centre.y + std::sin(a) * r * 0.35f;
        float size = (6 + 4 * std::sin(a * 3 + t * 10)) * s;
        // Opacity follows the height on the ring, full at the bottom and zero at the top, so the
        // flattened circle looks tilted, with its far side fading away.
        painter.FillEllipse(x, y, size, size, Faded(GOLD, alpha * (0.5f + 0.5f * std::sin(a))));
    }
}

}  // namespace vx
