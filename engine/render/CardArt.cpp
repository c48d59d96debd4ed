#include "engine/render/CardArt.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/render/Painter.h"

namespace vx {
namespace {

Color HslColor(float hueDeg, float s, float l, float a) {
    auto f = [&](float n) {
        const float k = std::fmod(n + hueDeg / 30.0f, 12.0f);
        const float amp = s * std::min(l, 1 - l);
        return l - amp * std::max(-1.0f, std::min({k - 3, 9 - k, 1.0f}));
    };
    return {f(0), f(8), f(4), a};
}

Color Shade(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

Color Tinted(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

/// The unit's body colour: the same hues and level ramp as the figures on the board (blue
/// fighters, green archers; pale and light at level 1, saturated and deep at level 10).
Color BodyColor(bool archer, int level, float alpha) {
    const float f = static_cast<float>(std::clamp(level, 1, 10) - 1) / 9.0f;
    return HslColor(archer ? 140.0f : 214.0f, 0.38f + 0.52f * f, 0.80f - 0.45f * f, alpha);
}

/// Maps the picture's own unit square (0..1, y down) onto its rectangle, centred.
struct Box {
    float x, y, s;
    Vector2 P(float u, float v) const { return {x + u * s, y + v * s}; }
    float L(float k) const { return k * s; }
};

Box Square(float x, float y, float w, float h) {
    const float s = std::min(w, h);
    return {x + (w - s) * 0.5f, y + (h - s) * 0.5f, s};
}

void Portrait(Painter& p, const Box& b, bool archer, int level, float alpha) {
    const Color body = BodyColor(archer, level, alpha);
    const Color dark = Shade(body, 0.62f);
    const Color skin{0.96f, 0.82f, 0.68f, alpha};
    const Color steel{0.86f, 0.88f, 0.92f, alpha};
    const Color wood{0.55f, 0.36f, 0.18f, alpha};
    // Backdrop: a soft disc that deepens with the level, so strong units stand out.
    const float f = static_cast<float>(std::clamp(level, 1, 10) - 1) / 9.0f;
    p.FillEllipse(b.x + b.L(0.5f), b.y + b.L(0.5f), b.L(0.48f), b.L(0.48f),
                  HslColor(archer ? 140.0f : 214.0f, 0.25f, 0.30f - 0.12f * f, alpha));
    p.FillEllipse(b.x + b.L(0.5f), b.y + b.L(0.5f), b.L(0.44f), b.L(0.44f),
                  HslColor(archer ? 140.0f : 214.0f, 0.20f, 0.42f - 0.12f * f, alpha));
    // Bigger units fill more of the frame.
    const float g = 0.9f + 0.1f * f;
    auto P = [&](float u, float v) { return b.P(0.5f + (u - 0.5f) * g, 0.55f + (v - 0.55f) * g); };
    auto L = [&](float k) { return b.L(k * g); };
    if (!archer) {
        // Square shoulders and body.
        const Vector2 c = P(0.28f, 0.52f);
        p.FillRoundedRect(c.x, c.y, L(0.44f), L(0.38f), L(0.06f), dark);
        p.FillRoundedRect(c.x + L(0.02f), c.y, L(0.40f), L(0.34f), L(0.05f), body);
        // Head with a helmet.
        const Vector2 h = P(0.5f, 0.38f);
        p.FillEllipse(h.x, h.y, L(0.12f), L(0.12f), skin);
        p.FillPie(h.x, h.y - L(0.01f), L(0.135f), L(0.135f), 270, 180, steel);
        p.FillRect(h.x - L(0.02f), h.y - L(0.02f), L(0.04f), L(0.10f), Shade(steel, 0.8f));
        // Shield on the left: a rounded plate with a boss.
        const Vector2 s = P(0.14f, 0.52f);
        p.FillRoundedRect(s.x, s.y, L(0.2f), L(0.28f), L(0.07f), Shade(body, 0.45f));
        p.FillRoundedRect(s.x + L(0.02f), s.y + L(0.02f), L(0.16f), L(0.24f), L(0.06f), Shade(body, 1.2f));
        p.FillEllipse(s.x + L(0.1f), s.y + L(0.14f), L(0.035f), L(0.035f), steel);
        // Sword on the right, point up.
        const Vector2 w = P(0.80f, 0.20f);
        p.Triangle(w, {w.x - L(0.035f), w.y + L(0.06f)}, {w.x + L(0.035f), w.y + L(0.06f)}, steel);
        p.FillRect(w.x - L(0.035f), w.y + L(0.06f), L(0.07f), L(0.38f), steel);
        p.FillRoundedRect(w.x - L(0.1f), w.y + L(0.44f), L(0.2f), L(0.045f), L(0.02f), wood);
        p.FillRect(w.x - L(0.025f), w.y + L(0.485f), L(0.05f), L(0.1f), Shade(wood, 0.7f));
    } else {
        // Round body.
        const Vector2 c = P(0.5f, 0.72f);
        p.FillEllipse(c.x, c.y, L(0.22f), L(0.2f), dark);
        p.FillEllipse(c.x, c.y - L(0.01f), L(0.20f), L(0.18f), body);
        // Face under a pointed hood.
        const Vector2 h = P(0.5f, 0.42f);
        p.Triangle({h.x, h.y - L(0.25f)}, {h.x - L(0.16f), h.y + L(0.06f)}, {h.x + L(0.16f), h.y + L(0.06f)},
                   dark);
        p.FillEllipse(h.x, h.y + L(0.03f), L(0.14f), L(0.13f), dark);
        p.FillEllipse(h.x, h.y + L(0.04f), L(0.09f), L(0.09f), skin);
        // A bow on the right with its string, and an arrow across.
        const Vector2 bw = P(0.74f, 0.56f);
        p.Arc(bw.x, bw.y, L(0.22f), L(0.26f), 0, 180, wood);
        p.Line({bw.x, bw.y - L(0.26f)}, {bw.x, bw.y + L(0.26f)}, std::max(1.0f, L(0.012f)),
               Tinted({0.95f, 0.95f, 0.9f, 1}, alpha));
        p.Line({bw.x - L(0.18f), bw.y}, {bw.x + L(0.2f), bw.y}, std::max(1.0f, L(0.02f)), steel);
        p.Triangle({bw.x + L(0.25f), bw.y}, {bw.x + L(0.19f), bw.y - L(0.035f)},
                   {bw.x + L(0.19f), bw.y + L(0.035f)}, steel);
    }
}

void Hand(Painter& p, const Box& b, Color tint) {
    // Pointing down: the fingertip at the bottom centre of the picture.
    const Color skin{0.98f * tint.r, 0.86f * tint.g, 0.74f * tint.b, tint.a};
    const Color edge = Shade(skin, 0.6f);
    auto finger = [&](float u, float v, float w, float len) {
        const Vector2 a = b.P(u, v);
        p.FillRoundedRect(a.x - b.L(w * 0.5f) - b.L(0.02f), a.y - b.L(0.02f), b.L(w) + b.L(0.04f),
                          b.L(len) + b.L(0.04f), b.L(w * 0.5f), edge);
        p.FillRoundedRect(a.x - b.L(w * 0.5f), a.y, b.L(w), b.L(len), b.L(w * 0.5f), skin);
    };
    // Palm and curled fingers above, the index finger down to the tip.
    const Vector2 palm = b.P(0.26f, 0.06f);
    p.FillRoundedRect(palm.x - b.L(0.02f), palm.y - b.L(0.02f), b.L(0.52f), b.L(0.46f), b.L(0.14f), edge);
    p.FillRoundedRect(palm.x, palm.y, b.L(0.48f), b.L(0.42f), b.L(0.12f), skin);
    finger(0.46f, 0.30f, 0.13f, 0.66f);
    for (float u : {0.60f, 0.70f}) {
        const Vector2 k = b.P(u, 0.44f);
        p.FillEllipse(k.x, k.y, b.L(0.07f), b.L(0.07f), edge);
        p.FillEllipse(k.x, k.y, b.L(0.055f), b.L(0.055f), skin);
    }
    // The thumb along the left.
    const Vector2 t = b.P(0.22f, 0.30f);
    p.FillEllipse(t.x, t.y, b.L(0.08f), b.L(0.12f), edge);
    p.FillEllipse(t.x, t.y, b.L(0.065f), b.L(0.105f), skin);
}

void Glow(Painter& p, const Box& b, Color tint) {
    const Vector2 c = b.P(0.5f, 0.5f);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * PI / 6;
        const float d = PI / 22;
        const Vector2 tip1{c.x + std::cos(a - d) * b.L(0.5f), c.y + std::sin(a - d) * b.L(0.5f)};
        const Vector2 tip2{c.x + std::cos(a + d) * b.L(0.5f), c.y + std::sin(a + d) * b.L(0.5f)};
        p.Triangle(c, tip1, tip2, Tinted(tint, 0.35f));
    }
    for (float r : {0.36f, 0.26f, 0.17f}) p.FillEllipse(c.x, c.y, b.L(r), b.L(r), Tinted(tint, 0.22f));
}

void Lock(Painter& p, const Box& b, Color tint) {
    const Vector2 c = b.P(0.5f, 0.42f);
    p.Arc(c.x, c.y, b.L(0.14f), b.L(0.2f), 270, 180, Shade(tint, 0.8f));
    const Vector2 body = b.P(0.26f, 0.42f);
    p.FillRoundedRect(body.x, body.y, b.L(0.48f), b.L(0.38f), b.L(0.06f), tint);
    const Vector2 hole = b.P(0.5f, 0.58f);
    p.FillEllipse(hole.x, hole.y, b.L(0.05f), b.L(0.05f), Shade(tint, 0.35f));
    p.FillRect(hole.x - b.L(0.02f), hole.y, b.L(0.04f), b.L(0.1f), Shade(tint, 0.35f));
}

/// "portrait-archer-7" -> archer, 7. False when the name is not of that shape.
bool ParseUnit(std::string_view rest, bool& archer, int& level) {
    if (rest.rfind("fighter-", 0) == 0) {
        archer = false;
        rest.remove_prefix(8);
    } else if (rest.rfind("archer-", 0) == 0) {
        archer = true;
        rest.remove_prefix(7);
    } else {
        return false;
    }
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), level);
    return ec == std::errc() && end == rest.data() + rest.size() && level >= 1 && level <= 10;
}

}  // namespace

bool DrawCardSprite(Painter& painter, std::string_view sprite, float x, float y, float w, float h,
                    Color tint) {
    bool archer = false;
    int level = 1;
    if (sprite.rfind("portrait-", 0) == 0) {
        if (!ParseUnit(sprite.substr(9), archer, level)) return false;
        Portrait(painter, Square(x, y, w, h), archer, level, tint.a);
        return true;
    }
    if (sprite.rfind("card-", 0) == 0) {
        if (!ParseUnit(sprite.substr(5), archer, level)) return false;
        const float r = std::min(w, h) * 0.1f;
        painter.FillRoundedRect(x, y, w, h, r, Color{0.98f, 0.80f, 0.30f, tint.a});
        painter.FillRoundedRect(x + w * 0.05f, y + w * 0.05f, w * 0.9f, h - w * 0.1f, r * 0.8f,
                                Color{0.16f, 0.18f, 0.26f, tint.a});
        Portrait(painter, Square(x + w * 0.1f, y + w * 0.1f, w * 0.8f, w * 0.8f), archer, level, tint.a);
        return true;
    }
    if (sprite == "hand-down") {
        Hand(painter, Square(x, y, w, h), tint);
        return true;
    }
    if (sprite == "glow") {
        Glow(painter, Square(x, y, w, h), tint);
        return true;
    }
    if (sprite == "lock") {
        Lock(painter, Square(x, y, w, h), tint);
        return true;
    }
    return false;
}

}  // namespace vx
