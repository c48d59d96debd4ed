/*
 * Draws small icons from triangles, lines, ellipses and rounded rectangles, picked by sprite name.
 * DrawIconSprite handles pips and rating stars itself; for the icon family it strips the prefix
 * and the dimming suffix, then hands the bare name to DrawIcon. Shapes are written in unit
 * coordinates, and Box turns these into surface pixels and applies fading and dimming. Within an
 * icon the order of calls matters, since later shapes cover earlier ones.
 */
#include "engine/render/IconArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"

namespace vx {
namespace {

/// Maps the icon's own unit square (0..1, y down) onto its rectangle and dims it when cooling.
struct Box {
    float x, y, w, h;
    float alpha;
    bool dim;
    Vector2 P(float u, float v) const { return {x + u * w, y + v * h}; }
    // Lengths such as radii and line widths scale with the shorter side, so circles stay round
    // even if the box is not square.
    float S(float k) const { return k * std::min(w, h); }
    Color C(float r, float g, float b, float a = 1) const {
        if (dim) {
            // Cooling: the colour drains to a dark grey-blue.
            const float grey = (r + g + b) / 3 * 0.55f;
            // The three channels are averaged, darkened and given a blue cast. The bolt's yellow
            // (1.0, 0.88, 0.25) averages 0.71, which gives a grey of about 0.39 and a result near
            // (0.35, 0.37, 0.45). Alpha is not dimmed, only multiplied by the fade.
            return {grey * 0.9f, grey * 0.95f, grey * 1.15f, a * alpha};
        }
        return {r, g, b, a * alpha};
    }
};

// Takes its colour ready-made, so the caller must already have applied the box's fade and dimming
// to it.
void Star(Painter& p, const Box& b, float cu, float cv, float outer, float inner, Color c) {
    Vector2 pts[10];
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        // Points lie 36 degrees apart and alternate between the two radii. Starting at -90 degrees
        // puts the first tip at the top, because y grows downwards.
        const float a = -PI / 2 + static_cast<float>(i) * PI / 5;
        pts[i] = b.P(cu + std::cos(a) * r, cv + std::sin(a) * r);
    }
    const Vector2 centre = b.P(cu, cv);
    // A fan around the centre fills the concave outline correctly; the modulo joins the last point
    // back to the first.
    for (int i = 0; i < 10; ++i) p.Triangle(centre, pts[i], pts[(i + 1) % 10], c);
}

// Corners must be given in order around a convex outline, as the shape is split along the diagonal
// from a to c. Passing the same point for c and d leaves a single triangle.
void Quad(Painter& p, Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color col) {
    p.Triangle(a, b, c, col);
    p.Triangle(a, c, d, col);
}

void Bolt(Painter& p, const Box& b) {
    const Color c = b.C(1.0f, 0.88f, 0.25f);
    Quad(p, b.P(0.58f, 0.05f), b.P(0.25f, 0.55f), b.P(0.48f, 0.55f), b.P(0.72f, 0.05f), c);
    // The lower stroke starts at 0.45, above the upper one's end at 0.55, so the two overlap and
    // leave no gap at the kink.
    Quad(p, b.P(0.48f, 0.45f), b.P(0.30f, 0.95f), b.P(0.78f, 0.40f), b.P(0.55f, 0.40f), c);
}

void Frost(Painter& p, const Box& b) {
    const Color c = b.C(0.65f, 0.9f, 1.0f);
    const Vector2 m = b.P(0.5f, 0.5f);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * PI / 3;
        const Vector2 tip = b.P(0.5f + std::cos(a) * 0.42f, 0.5f + std::sin(a) * 0.42f);
        p.Line(m, tip, b.S(0.09f), c);
        // Little branches two thirds out.
        const Vector2 k = b.P(0.5f + std::cos(a) * 0.27f, 0.5f + std::sin(a) * 0.27f);
        // The angles are in radians, so each branch leans about 34 degrees away from its arm.
        for (float side : {-0.6f, 0.6f}) {
            const Vector2 end = k + Vector2{std::cos(a + side) * b.S(0.14f), std::sin(a + side) * b.S(0.14f)};
            p.Line(k, end, b.S(0.06f), c);
        }
    }
    // The white hub comes last to cover the place where the six arms meet.
    p.FillEllipse(m.x, m.y, b.S(0.08f), b.S(0.08f), b.C(1, 1, 1));
}

void Cross(Painter& p, const Box& b, Color c) {
    p.FillRoundedRect(b.x + b.w * 0.38f, b.y + b.h * 0.12f, b.w * 0.24f, b.h * 0.76f, b.S(0.05f), c);
    p.FillRoundedRect(b.x + b.w * 0.12f, b.y + b.h * 0.38f, b.w * 0.76f, b.h * 0.24f, b.S(0.05f), c);
}

void Shield(Painter& p, const Box& b, Color body, Color rim) {
    const Vector2 tl = b.P(0.18f, 0.12f), tr = b.P(0.82f, 0.12f), br = b.P(0.82f, 0.5f),
                  bl = b.P(0.18f, 0.5f);
    const Vector2 tip = b.P(0.5f, 0.92f);
    // The full outline is filled in the rim colour first and a smaller shield laid over it, so the
    // rim is what stays visible around the edge.
    Quad(p, tl, tr, br, bl, rim);
    p.Triangle(bl, br, tip, rim);
    const Vector2 tl2 = b.P(0.26f, 0.2f), tr2 = b.P(0.74f, 0.2f), br2 = b.P(0.74f, 0.5f),
                  bl2 = b.P(0.26f, 0.5f);
    Quad(p, tl2, tr2, br2, bl2, body);
    p.Triangle(bl2, br2, b.P(0.5f, 0.82f), body);
}

void Meteor(Painter& p, const Box& b) {
    // A burning rock falling from the upper right, its tail behind it.
    p.Triangle(b.P(0.95f, 0.05f), b.P(0.40f, 0.42f), b.P(0.62f, 0.66f), b.C(1.0f, 0.75f, 0.2f, 0.85f));
    p.Triangle(b.P(0.80f, 0.12f), b.P(0.42f, 0.48f), b.P(0.56f, 0.60f), b.C(1.0f, 0.95f, 0.5f, 0.9f));
    // The rock is drawn over the wide end of both tail triangles, which hides their straight
    // edges; the two craters then go on top of it.
    const Vector2 m = b.P(0.38f, 0.64f);
    p.FillEllipse(m.x, m.y, b.S(0.27f), b.S(0.27f), b.C(0.55f, 0.30f, 0.2f));
    p.FillEllipse(m.x - b.S(0.07f), m.y - b.S(0.06f), b.S(0.09f), b.S(0.08f), b.C(0.35f, 0.18f, 0.12f));
    p.FillEllipse(m.x + b.S(0.08f), m.y + b.S(0.08f), b.S(0.06f), b.S(0.05f), b.C(0.35f, 0.18f, 0.12f));
}

void Rocket(Painter& p, const Box& b) {
    // Pointing up and to the right.
    const Color body = b.C(0.85f, 0.87f, 0.9f), fin = b.C(0.9f, 0.25f, 0.2f), flame = b.C(1.0f, 0.65f, 0.15f);
    Quad(p, b.P(0.30f, 0.58f), b.P(0.62f, 0.26f), b.P(0.74f, 0.38f), b.P(0.42f, 0.70f), body);
    // The nose shares the body's upper right edge, corner for corner, so no seam opens between
    // them.
    p.Triangle(b.P(0.62f, 0.26f), b.P(0.90f, 0.10f), b.P(0.74f, 0.38f), fin);
    p.Triangle(b.P(0.30f, 0.58f), b.P(0.16f, 0.56f), b.P(0.36f, 0.46f), fin);
    p.Triangle(b.P(0.42f, 0.70f), b.P(0.44f, 0.84f), b.P(0.54f, 0.64f), fin);
    p.Triangle(b.P(0.30f, 0.62f), b.P(0.10f, 0.90f), b.P(0.38f, 0.70f), flame);
}

void Sword(Painter& p, const Box& b) {
    const Color blade = b.C(0.88f, 0.9f, 0.95f), hilt = b.C(0.75f, 0.5f, 0.2f);
    Quad(p, b.P(0.78f, 0.10f), b.P(0.90f, 0.22f), b.P(0.40f, 0.72f), b.P(0.28f, 0.60f), blade);
    // The guard runs along the same slanted line as the blade's lower edge and sticks out 0.08
    // beyond it at both ends, in x and in y.
    p.Line(b.P(0.20f, 0.52f), b.P(0.48f, 0.80f), b.S(0.1f), hilt);
    p.Line(b.P(0.30f, 0.70f), b.P(0.14f, 0.86f), b.S(0.1f), hilt);
}

void Hourglass(Painter& p, const Box& b) {
    const Color frame = b.C(0.75f, 0.55f, 0.3f), sand = b.C(1.0f, 0.85f, 0.45f),
                glass = b.C(0.8f, 0.9f, 1, 0.5f);
    p.FillRoundedRect(b.x + b.w * 0.2f, b.y + b.h * 0.08f, b.w * 0.6f, b.h * 0.1f, b.S(0.03f), frame);
    p.FillRoundedRect(b.x + b.w * 0.2f, b.y + b.h * 0.82f, b.w * 0.6f, b.h * 0.1f, b.S(0.03f), frame);
    // Glass is half transparent and goes down before the sand, so the sand keeps its full colour.
    // Both bulbs meet at the middle point (0.5, 0.5).
    p.Triangle(b.P(0.28f, 0.18f), b.P(0.72f, 0.18f), b.P(0.5f, 0.5f), glass);
    p.Triangle(b.P(0.28f, 0.82f), b.P(0.72f, 0.82f), b.P(0.5f, 0.5f), glass);
    p.Triangle(b.P(0.38f, 0.26f), b.P(0.62f, 0.26f), b.P(0.5f, 0.44f), sand);
    p.Triangle(b.P(0.32f, 0.82f), b.P(0.68f, 0.82f), b.P(0.5f, 0.64f), sand);
}

void Coins(Painter& p, const Box& b) {
    for (int i = 0; i < 3; ++i) {
        // Builds the stack from the bottom up, at heights 0.74, 0.54 and 0.34, so each higher coin
        // overlaps the one beneath. The darker ellipse, shifted down by 0.04, shows as the coin's
        // edge.
        const float cy = 0.74f - static_cast<float>(i) * 0.2f;
        const Vector2 c = b.P(0.5f, cy);
        p.FillEllipse(c.x, c.y + b.S(0.04f), b.S(0.34f), b.S(0.13f), b.C(0.7f, 0.5f, 0.1f));
        p.FillEllipse(c.x, c.y, b.S(0.34f), b.S(0.13f), b.C(1.0f, 0.8f, 0.2f));
    }
}

void Heart(Painter& p, const Box& b) {
    const Color c = b.C(0.95f, 0.25f, 0.35f);
    const Vector2 l = b.P(0.33f, 0.36f), r = b.P(0.67f, 0.36f);
    p.FillEllipse(l.x, l.y, b.S(0.2f), b.S(0.2f), c);
    p.FillEllipse(r.x, r.y, b.S(0.2f), b.S(0.2f), c);
    // The last two corners coincide, so this is one triangle narrowing to the heart's point.
    Quad(p, b.P(0.14f, 0.42f), b.P(0.86f, 0.42f), b.P(0.5f, 0.88f), b.P(0.5f, 0.88f), c);
    p.Triangle(b.P(0.15f, 0.40f), b.P(0.85f, 0.40f), b.P(0.5f, 0.30f), c);
}

void Video(Painter& p, const Box& b) {
    p.FillRoundedRect(b.x + b.w * 0.08f, b.y + b.h * 0.2f, b.w * 0.84f, b.h * 0.6f, b.S(0.12f), b.C(1, 1, 1));
    p.Triangle(b.P(0.40f, 0.33f), b.P(0.40f, 0.67f), b.P(0.68f, 0.5f), b.C(0.2f, 0.6f, 0.3f));
}

// Names are matched exactly. An unknown one returns false before anything has been painted.
bool DrawIcon(Painter& p, std::string_view name, const Box& b) {
    if (name == "bolt") {
        Bolt(p, b);
    } else if (name == "frost") {
        Frost(p, b);
    } else if (name == "heal") {
        const Vector2 m = b.P(0.5f, 0.5f);
        p.FillEllipse(m.x, m.y, b.S(0.45f), b.S(0.45f), b.C(0.25f, 0.75f, 0.35f, 0.35f));
        Cross(p, b, b.C(0.35f, 0.95f, 0.45f));
    } else if (name == "shield") {
        Shield(p, b, b.C(0.35f, 0.6f, 0.95f), b.C(0.8f, 0.9f, 1.0f));
    } else if (name == "meteor") {
        Meteor(p, b);
    } else if (name == "rocket") {
        Rocket(p, b);
    } else if (name == "armor") {
        Shield(p, b, b.C(0.55f, 0.58f, 0.65f), b.C(0.85f, 0.7f, 0.35f));
    } else if (name == "sword") {
        Sword(p, b);
    } else if (name == "hourglass") {
        Hourglass(p, b);
    } else if (name == "star") {
        Star(p, b, 0.5f, 0.53f, 0.45f, 0.2f, b.C(0.55f, 0.8f, 1.0f));
    } else if (name == "gold") {
        Coins(p, b);
    } else if (name == "heart") {
        Heart(p, b);
    } else if (name == "video") {
        Video(p, b);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool DrawIconSprite(Painter& painter, std::string_view sprite, float x, float y, float w, float h,
                    Color tint) {
    const float alpha = tint.a;
    if (sprite == "pip-on" || sprite == "pip-off") {
        const bool on = sprite == "pip-on";
        const float side = std::min(w, h);
        // The pip is the largest square that fits, centred: in a 60 by 40 rectangle the side is 40
        // and the left margin 10.
        const float px = x + (w - side) * 0.5f, py = y + (h - side) * 0.5f;
        painter.FillRoundedRect(px, py, side, side, side * 0.3f, {0.05f, 0.05f, 0.08f, 0.8f * alpha});
        const float in = side * 0.14f;
        const Color lit = on ? Color{1.0f, 0.8f, 0.2f, alpha} : Color{0.3f, 0.32f, 0.4f, alpha};
        painter.FillRoundedRect(px + in, py + in, side - 2 * in, side - 2 * in, side * 0.22f, lit);
        return true;
    }
    if (sprite == "star-full" || sprite == "star-empty") {
        const float side = std::min(w, h);
        Box b{x + (w - side) * 0.5f, y + (h - side) * 0.5f, side, side, alpha, false};
        // A larger dark star lies under the coloured one as its outline. The centre sits a little
        // below the middle because the lower tips reach only about 0.81 of the radius down, while
        // the top tip reaches all of it.
        Star(painter, b, 0.5f, 0.54f, 0.5f, 0.22f, {0.05f, 0.05f, 0.08f, 0.8f * alpha});
        const Color fill =
            sprite == "star-full" ? Color{1.0f, 0.82f, 0.2f, alpha} : Color{0.3f, 0.32f, 0.4f, alpha};
        Star(painter, b, 0.5f, 0.54f, 0.38f, 0.17f, fill);
        return true;
    }
    if (sprite.rfind("icon-", 0) != 0) return false;
    std::string_view name = sprite.substr(5);
    bool dim = false;
    // For "icon-bolt-off" the name is first "bolt-off" and then "bolt", drawn dimmed. Requiring
    // more than four characters keeps a bare "-off" from becoming an empty name.
    if (name.size() > 4 && name.substr(name.size() - 4) == "-off") {
        dim = true;
        name = name.substr(0, name.size() - 4);
    }
    const float side = std::min(w, h);
    const Box b{x + (w - side) * 0.5f, y + (h - side) * 0.5f, side, side, alpha, dim};
    return DrawIcon(painter, name, b);
}

}  // namespace vx
