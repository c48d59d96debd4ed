// The looks of the world's spell-like effects, each readable at a glance: a bolt crackling from
// target to target, a strike from the sky, a cold cone, a green heal glow, a shield bubble, a
// falling meteor with its blast ring and a rocket with its explosion.
#include <algorithm>
#include <cmath>

#include "engine/fx/EffectTimings.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Painter.h"
#include "engine/render/WorldPass.h"
#include "engine/scene/Transform.h"

namespace vx {
namespace {

Color Alpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * Mathf::Clamp01(a)};
}

// A cheap, repeatable wobble: the same effect at the same moment always looks the same.
float Jitter(int i, float phase) {
    return std::sin(static_cast<float>(i) * 12.9898f + phase * 78.233f) * 0.5f;
}

// A jagged line of `segments` pieces from a to b, shaking with `phase`.
void Lightning(Painter& p, Vector2 a, Vector2 b, float spread, float width, Color glow, Color core,
               float phase) {
    constexpr int SEGMENTS = 7;
    Vector2 d = b - a;
    const float len = std::max(d.Magnitude(), 1e-3f);
    const Vector2 n{-d.y / len, d.x / len};
    Vector2 prev = a;
    for (int i = 1; i <= SEGMENTS; ++i) {
        const float k = static_cast<float>(i) / SEGMENTS;
        Vector2 next = a + d * k;
        if (i < SEGMENTS) next = next + n * (Jitter(i, phase) * spread);
        p.Line(prev, next, width * 3, glow);
        p.Line(prev, next, width, core);
        prev = next;
    }
}

}  // namespace

bool WorldPass::ProjectWorld(Vector3 world, Vector2& out) const {
    const Vector3 c = ToCamera(world);
    if (c.z < near_) return false;
    out = Project(c);
    return true;
}

bool WorldPass::DrawSkillEffect(Painter& p, const ParticleSystem& ps, float t) {
    const Vector3 world = ps.transform->position();
    const Vector3 cam = ToCamera(world);
    const Vector2 at = Project(cam);
    const float unit = PixelsPerUnit(cam.z);
    const Color col = ps.color;
    const float fade = 1 - t;
    const std::string_view kind = ps.effect;
    const float phase = std::floor(ps.elapsed() * 20);  // the crackle changes 20 times a second
    const Vector3 up = Vector3::Up();

    if (kind == "bolt") {
        // The travelling bolt: a crackling arc from where its hop began to its head.
        Vector2 head;
        if (!ProjectWorld(world + up * 1.0f, head)) return true;
        Vector2 from = head;
        if (ps.hasTrail && !ProjectWorld(ps.trailFrom + up * 1.0f, from)) from = head;
        const float width = std::max(2.0f, 0.06f * unit);
        if ((from - head).Magnitude() > 2)
            Lightning(p, from, head, 0.35f * unit, width, Alpha(col, 0.35f), {1, 1, 1, 0.95f}, phase);
        p.FillEllipse(head.x, head.y, 0.45f * unit, 0.45f * unit, Alpha(col, 0.35f));
        p.FillEllipse(head.x, head.y, 0.2f * unit, 0.2f * unit, {1, 1, 1, 0.9f});
        return true;
    }
    if (kind == "strike") {
        // A bolt from the sky onto the first target, with a flash at its feet.
        Vector2 sky, chest;
        if (!ProjectWorld(world + up * 9.0f, sky) || !ProjectWorld(world + up * 0.8f, chest)) return true;
        const float width = std::max(2.0f, 0.08f * unit);
        Lightning(p, sky, chest, 0.6f * unit, width, Alpha(col, 0.4f * fade), Alpha({1, 1, 1, 1}, fade),
                  phase);
        p.FillEllipse(at.x, at.y, 1.2f * unit * (0.5f + t), 0.45f * unit * (0.5f + t),
                      Alpha(col, 0.5f * fade));
        return true;
    }
    if (kind == "frost") {
        // A cold cone pouring down over the slowed unit, ice glinting round it.
        Vector2 apex;
        if (!ProjectWorld(world + up * 3.2f, apex)) return true;
        const float appear = std::min(1.0f, ps.elapsed() * 4);
        const float a = appear * std::min(1.0f, fade * 4);
        const float rx = 1.1f * unit, ry = 0.4f * unit;
        p.Triangle(apex, {at.x - rx, at.y}, {at.x + rx, at.y}, {0.6f, 0.85f, 1.0f, 0.32f * a});
        p.FillEllipse(at.x, at.y, rx, ry, {0.75f, 0.92f, 1.0f, 0.45f * a});
        for (int i = 0; i < 6; ++i) {
            const float ang = static_cast<float>(i) / 6 * 2 * PI + ps.elapsed() * 1.5f;
            const Vector2 c{at.x + std::cos(ang) * rx * 0.9f, at.y - 0.9f * unit + std::sin(ang) * ry * 1.4f};
            const float s = 0.13f * unit;
            p.Triangle({c.x, c.y - s}, {c.x - s * 0.5f, c.y}, {c.x + s * 0.5f, c.y}, {1, 1, 1, 0.85f * a});
            p.Triangle({c.x, c.y + s}, {c.x - s * 0.5f, c.y}, {c.x + s * 0.5f, c.y},
                       {0.8f, 0.95f, 1, 0.85f * a});
        }
        return true;
    }
    if (kind == "heal") {
        // A green glow round the unit with crosses rising out of it.
        Vector2 centre;
        if (!ProjectWorld(world + up * 1.0f, centre)) return true;
        const float glow = std::sin(t * PI);
        p.FillEllipse(centre.x, centre.y, 1.0f * unit, 1.3f * unit, Alpha(col, 0.35f * glow));
        p.FillEllipse(at.x, at.y, 1.0f * unit, 0.35f * unit, Alpha(col, 0.5f * glow));
        for (int i = 0; i < 3; ++i) {
            const float k = std::fmod(t * 1.5f + static_cast<float>(i) / 3, 1.0f);
            const Vector2 c{centre.x + (static_cast<float>(i) - 1) * 0.55f * unit,
                            centre.y - k * 1.8f * unit};
            const float s = 0.22f * unit;
            const Color plus = Alpha({0.6f, 1, 0.65f, 1}, (1 - k) * glow * 1.5f);
            p.FillRect(c.x - s * 0.3f, c.y - s, s * 0.6f, s * 2, plus);
            p.FillRect(c.x - s, c.y - s * 0.3f, s * 2, s * 0.6f, plus);
        }
        return true;
    }
    if (kind == "shield") {
        // A bubble round the protected unit, shimmering, thinning out at the end.
        Vector2 centre;
        if (!ProjectWorld(world + up * 1.0f, centre)) return true;
        const float a = std::min(1.0f, ps.elapsed() * 5) * std::min(1.0f, fade * 5);
        const float pulse = 1 + 0.04f * std::sin(ps.elapsed() * 8);
        const float rx = 1.05f * unit * pulse, ry = 1.35f * unit * pulse;
        p.FillEllipse(centre.x, centre.y, rx, ry, Alpha(col, 0.22f * a));
        p.Arc(centre.x, centre.y, std::min(rx, ry) * 0.92f, std::min(rx, ry), 0, 360,
              Alpha({0.85f, 0.95f, 1, 1}, 0.8f * a));
        p.FillEllipse(centre.x - rx * 0.35f, centre.y - ry * 0.45f, rx * 0.2f, ry * 0.12f,
                      Alpha({1, 1, 1, 1}, 0.6f * a));
        return true;
    }
    if (kind == "meteor") {
        // Falls for as long as the strike waits, then blasts a ring as wide as the strike's reach. The effect
        // is scaled by reach / 2.5 + 5, so the reach comes back out of its scale.
        const float scale = ps.transform->lossyScale().x;
        const float reach = std::max(0.5f, (scale - 5) * 2.5f);
        const float fall = EffectTimings::METEOR_FALL;
        const float e = ps.elapsed();
        if (e < fall) {
            const float k = e / fall;
            Vector2 rock, tail;
            const Vector3 sky = world + Vector3{4, 14, 4};
            if (!ProjectWorld(sky + (world - sky) * k, rock) ||
                !ProjectWorld(sky + (world - sky) * std::max(0.0f, k - 0.35f), tail))
                return true;
            p.Line(tail, rock, 0.7f * unit, {1, 0.6f, 0.15f, 0.6f});
            p.Line(tail, rock, 0.3f * unit, {1, 0.95f, 0.5f, 0.9f});
            p.FillEllipse(rock.x, rock.y, 0.55f * unit, 0.55f * unit, {0.45f, 0.25f, 0.15f, 1});
            p.FillEllipse(rock.x, rock.y, 0.75f * unit, 0.75f * unit, {1, 0.5f, 0.1f, 0.35f});
            return true;
        }
        const float k = Mathf::Clamp01((e - fall) / std::max(0.01f, ps.duration - fall));
        const float ring = reach * (0.4f + 0.6f * (1 - (1 - k) * (1 - k))) * unit;
        p.FillEllipse(at.x, at.y, ring, ring * 0.4f, Alpha(col, 0.35f * (1 - k)));
        p.Arc(at.x, at.y, ring * 0.9f, ring, 0, 360, Alpha({1, 0.85f, 0.4f, 1}, 1 - k));
        p.FillEllipse(at.x, at.y - 0.8f * unit, 1.1f * unit * (1 - k * 0.5f), 1.0f * unit * (1 - k * 0.5f),
                      Alpha({1, 0.7f, 0.25f, 1}, 0.8f * (1 - k)));
        return true;
    }
    if (kind == "rocket") {
        // Comes in from afar along the effect's turn until the strike, then bursts.
        const float flight = EffectTimings::ROCKET_FLIGHT;
        const float e = ps.elapsed();
        if (e < flight) {
            const float k = e / flight;
            const Vector3 start = world + ps.transform->forward() * 9.0f + up * 7.0f;
            const Vector3 end = world + up * 0.6f;
            Vector2 head, back, smoke;
            if (!ProjectWorld(start + (end - start) * k, head) ||
                !ProjectWorld(start + (end - start) * std::max(0.0f, k - 0.06f), back) ||
                !ProjectWorld(start + (end - start) * std::max(0.0f, k - 0.3f), smoke))
                return true;
            p.Line(smoke, back, 0.35f * unit, {0.8f, 0.8f, 0.8f, 0.35f});
            p.Line(back, head, 0.22f * unit, {0.85f, 0.87f, 0.9f, 1});
            p.FillEllipse(back.x, back.y, 0.2f * unit, 0.2f * unit, {1, 0.6f, 0.1f, 0.9f});
            p.FillEllipse(head.x, head.y, 0.12f * unit, 0.12f * unit, {0.9f, 0.25f, 0.2f, 1});
            return true;
        }
        const float k = Mathf::Clamp01((e - flight) / std::max(0.01f, ps.duration - flight));
        Vector2 blast;
        if (!ProjectWorld(world + up * 0.8f, blast)) return true;
        for (int i = 0; i < 5; ++i) {
            const float ang = static_cast<float>(i) / 5 * 2 * PI;
            const float d = (0.3f + 0.9f * k) * unit;
            p.FillEllipse(blast.x + std::cos(ang) * d, blast.y + std::sin(ang) * d * 0.6f,
                          (0.6f + 0.4f * k) * unit, (0.5f + 0.3f * k) * unit,
                          Alpha({1, 0.55f, 0.15f, 1}, 0.8f * (1 - k)));
        }
        p.FillEllipse(blast.x, blast.y, 0.8f * unit, 0.7f * unit, Alpha({1, 0.95f, 0.6f, 1}, 1 - k));
        return true;
    }
    (void)col;
    return false;
}

}  // namespace vx
