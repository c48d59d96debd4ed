#include "engine/render/CardArt.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/render/MeshShape.h"
#include "engine/render/Painter.h"
#include "engine/render/UnitModel.h"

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

/// A face of the figure ready to draw: its depth (larger is farther) and its screen triangle.
struct PortraitFace {
    float depth;
    SDL_Vertex v[3];
};

void Portrait(Painter& p, const Box& b, bool archer, int level, float alpha) {
    // Backdrop: a soft disc that deepens with the level, so strong units stand out.
    const float f = static_cast<float>(std::clamp(level, 1, 10) - 1) / 9.0f;
    const float hue = unit_model::TeamHue(archer, false);
    p.FillEllipse(b.x + b.L(0.5f), b.y + b.L(0.5f), b.L(0.48f), b.L(0.48f),
                  HslColor(hue, 0.25f, 0.30f - 0.12f * f, alpha));
    p.FillEllipse(b.x + b.L(0.5f), b.y + b.L(0.5f), b.L(0.44f), b.L(0.44f),
                  HslColor(hue, 0.20f, 0.42f - 0.12f * f, alpha));

    // The unit's own figure for its tier, seen from the front and a little from its weapon side
    // and above, flat-shaded like the world.
    const unit_model::Model& model = unit_model::Get(archer, level);
    const Color team = unit_model::TeamColor(hue, level);
    const Quaternion toView = Quaternion::Euler(12, 205, 0).Inverse();
    const Vector3 light = Vector3{-0.35f, 0.75f, -0.55f}.Normalized();  // toward the light, in view space
    // Close up: every tier fills the picture from the top of its head gear down to the shins;
    // the card tells the tier by the figure's gear and colours (and the frame by its rank).
    const float ppu = b.L(1.05f) / model.top;  // pixels per world unit
    const Vector2 feet = b.P(0.5f, 1.08f);
    static std::vector<PortraitFace> faces;  // reused: a portrait is drawn every frame it shows
    static std::vector<SDL_Vertex> vertices;
    faces.clear();
    for (const unit_model::Part& part : model.parts) {
        const Color c = unit_model::PartColor(part, team);
        const Quaternion turn = Quaternion::Euler(part.euler);
        const float pinned = part.sortAtPoint ? (toView * part.sortPoint).z : 0;
        for (const MeshTriangle& t : PrimitiveMesh(part.primitive)) {
            Vector3 q[3];
            const Vector3* corners[3] = {&t.a, &t.b, &t.c};
            for (int i = 0; i < 3; ++i) {
                const Vector3 local = *corners[i];
                q[i] = toView *
                       (turn * Vector3{local.x * part.size.x, local.y * part.size.y, local.z * part.size.z} +
                        part.offset);
            }
            const Vector3 n = Vector3::Cross(q[1] - q[0], q[2] - q[0]);
            if (n.z >= 0) continue;  // turned away from the viewer (who looks along +z)
            const float lit = 0.55f + 0.45f * std::max(0.0f, Vector3::Dot(n.Normalized(), light));
            const SDL_Color sc{static_cast<Uint8>(std::clamp(c.r * lit, 0.0f, 1.0f) * 255),
                               static_cast<Uint8>(std::clamp(c.g * lit, 0.0f, 1.0f) * 255),
                               static_cast<Uint8>(std::clamp(c.b * lit, 0.0f, 1.0f) * 255),
                               static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255)};
            PortraitFace face;
            face.depth = part.sortAtPoint ? pinned : (q[0].z + q[1].z + q[2].z) / 3;
            for (int i = 0; i < 3; ++i) {
                face.v[i].position = {feet.x + q[i].x * ppu, feet.y - q[i].y * ppu};
                face.v[i].color = sc;
                face.v[i].tex_coord = {0, 0};
            }
            faces.push_back(face);
        }
    }
    std::sort(faces.begin(), faces.end(),
              [](const PortraitFace& a, const PortraitFace& c) { return a.depth > c.depth; });
    vertices.clear();
    for (const PortraitFace& face : faces) vertices.insert(vertices.end(), face.v, face.v + 3);
    p.Flush(vertices, alpha < 0.999f);
}

/// The card's frame by rank: bronze for the first three levels, silver, gold, and the tenth's
/// royal purple.
Color CardFrame(int level, float alpha) {
    if (level >= 10) return {0.72f, 0.40f, 0.95f, alpha};
    if (level >= 7) return {0.98f, 0.80f, 0.30f, alpha};
    if (level >= 4) return {0.80f, 0.84f, 0.90f, alpha};
    return {0.80f, 0.52f, 0.30f, alpha};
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
        painter.FillRoundedRect(x, y, w, h, r, CardFrame(level, tint.a));
        painter.FillRoundedRect(x + w * 0.05f, y + w * 0.05f, w * 0.9f, h - w * 0.1f, r * 0.8f,
                                Color{0.16f, 0.18f, 0.26f, tint.a});
        Portrait(painter, Square(x + w * 0.06f, y + w * 0.08f, w * 0.88f, w * 0.88f), archer, level, tint.a);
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
