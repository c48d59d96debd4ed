#include "engine/render/WorldPass.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/fx/ParticleSystem.h"
#include "engine/input/Camera.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Painter.h"
#include "engine/render/TextCache.h"
#include "engine/render/WorldRaster.h"
#include "engine/scene/Transform.h"

namespace vx {
namespace {

// From above, a little from the camera's side and from the left, so the tops are brightest and
// the two visible sides of a box differ.
constexpr Vector3 LIGHT_TOWARD{-0.35f, 1.0f, -0.55f};
constexpr float AMBIENT = 0.42f;
constexpr float DIFFUSE = 0.58f;

/// A linear map plus a translation, as three columns and an offset.
struct Affine {
    Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t;

    Vector3 Linear(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    Vector3 Apply(Vector3 v) const { return Linear(v) + t; }
    static Affine From(Quaternion r, Vector3 scale, Vector3 move) {
        return {r * Vector3{scale.x, 0, 0}, r * Vector3{0, scale.y, 0}, r * Vector3{0, 0, scale.z}, move};
    }
    /// This map after `inner`.
    Affine After(const Affine& inner) const {
        return {Linear(inner.c0), Linear(inner.c1), Linear(inner.c2), Apply(inner.t)};
    }
    float Determinant() const { return Vector3::Dot(c0, Vector3::Cross(c1, c2)); }
};

// std::lround of a value in 0..255, without the library call.
Uint8 RoundByte(float v) {
    const float x = Mathf::Clamp01(v) * 255;
    const int i = static_cast<int>(x);
    return static_cast<Uint8>(i + (x - static_cast<float>(i) >= 0.5f ? 1 : 0));
}

SDL_Color Shade(Color c, float light) {
    auto byte = [](float v) { return RoundByte(v); };
    return {byte(c.r * light), byte(c.g * light), byte(c.b * light), byte(c.a)};
}

// Keeps the part of a polygon in front of the near plane (Sutherland-Hodgman on one plane).
int ClipNear(const Vector3* in, int n, float nearZ, Vector3* out) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
        Vector3 a = in[i], b = in[(i + 1) % n];
        bool aIn = a.z >= nearZ, bIn = b.z >= nearZ;
        if (aIn) out[count++] = a;
        if (aIn != bIn) {
            float t = (nearZ - a.z) / (b.z - a.z);
            out[count++] = a + (b - a) * t;
        }
    }
    return count;
}

// A number whose order is that of (group ascending, depth descending); -0 counts as 0.
uint64_t SortKey(int group, float depth) {
    uint32_t bits;
    const float d = depth + 0.0f;
    std::memcpy(&bits, &d, sizeof bits);
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return static_cast<uint64_t>(static_cast<uint32_t>(group) ^ 0x80000000u) << 32 | ~ascending;
}

float Ease(float t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

WorldPass::WorldPass() {
    vertices_.reserve(16384);
    standing_.vertices.reserve(16384);
    standing_.badges.reserve(64);
    faces_.reserve(4096);
    badges_.reserve(64);
}

WorldPass::~WorldPass() = default;

Vector3 WorldPass::ToCamera(Vector3 world) const {
    return toCamera_ * (world - cameraPosition_);
}

Vector2 WorldPass::Project(Vector3 c) const {
    // The same projection as Camera::WorldToScreenPoint, so what the game computes from screen
    // points (health bars, touches) lines up with what is drawn. Camera pixels are reference
    // pixels, scaled into the letterbox.
    const float ndcX = c.x / (c.z * tanHalfFov_ * aspect_);
    const float ndcY = c.y / (c.z * tanHalfFov_);
    const float px = (ndcX + 1) * 0.5f * static_cast<float>(view_.camera->pixelWidth);
    const float py = (ndcY + 1) * 0.5f * static_cast<float>(view_.camera->pixelHeight);
    return view_.box.ToSurface({px, py}) + view_.offset;
}

float WorldPass::PixelsPerUnit(float z) const {
    return 0.5f * static_cast<float>(view_.camera->pixelHeight) * view_.box.scale /
           (std::max(z, 1e-3f) * tanHalfFov_);
}

void WorldPass::Prepare(const View& view, const std::vector<const MeshShape*>& shapes) {
    view_ = view;
    vertices_.clear();
    faces_.clear();
    badges_.clear();
    backdrop_.vertices.clear();
    backdrop_.runs.clear();
    standing_.vertices.clear();
    standing_.runs.clear();
    standing_.badges.clear();
    standingFrom_ = 0;
    if (!view.camera) return;
    const Camera& cam = *view.camera;
    cameraPosition_ = cam.transform->position();
    toCamera_ = cam.transform->rotation().Inverse();
    tanHalfFov_ = std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * DEG2RAD);
    aspect_ = cam.aspect();
    near_ = std::max(cam.nearClip, 1e-3f);
    far_ = std::max(cam.farClip, near_ + 1e-3f);
    lightInCamera_ = (toCamera_ * LIGHT_TOWARD).Normalized();

    for (const MeshShape* shape : shapes) AddShape(*shape);

    // Lower groups first; inside a group, the farthest face first.
    // Sorted as one number per face that orders exactly as (group up, depth down) does: the
    // same comparisons give the same order, at the cost of one integer compare each.
    keys_.resize(faces_.size());
    for (size_t i = 0; i < faces_.size(); ++i)
        keys_[i] = {SortKey(faces_[i].group, faces_[i].depth), static_cast<uint32_t>(i)};
    std::sort(keys_.begin(), keys_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    sorted_.resize(faces_.size());
    for (size_t i = 0; i < keys_.size(); ++i) sorted_[i] = faces_[keys_[i].face];
    faces_.swap(sorted_);
    while (standingFrom_ < faces_.size() && faces_[standingFrom_].group < 0) ++standingFrom_;
    // The backdrop in drawing order: runs of opaque or translucent faces, one call each; then
    // the standing faces the same way.
    auto gather = [this](size_t from, size_t to, std::vector<SDL_Vertex>& out,
                         std::vector<std::pair<uint32_t, bool>>& runs) {
        size_t total = 0;
        for (size_t i = from; i < to; ++i) total += faces_[i].count;
        out.resize(total);
        SDL_Vertex* at = out.data();
        for (size_t i = from; i < to; ++i) {
            const Face& f = faces_[i];
            if (runs.empty() || runs.back().second != f.translucent) runs.push_back({0, f.translucent});
            runs.back().first += f.count;
            std::memcpy(at, vertices_.data() + f.first, f.count * sizeof(SDL_Vertex));
            at += f.count;
        }
    };
    gather(0, standingFrom_, backdrop_.vertices, backdrop_.runs);
    gather(standingFrom_, faces_.size(), standing_.vertices, standing_.runs);
    std::sort(badges_.begin(), badges_.end(),
              [](const Badge& a, const Badge& b) { return a.depth > b.depth; });
    for (const Badge& b : badges_) {
        const MeshShape& s = *b.shape;
        standing_.badges.push_back(
            {b.at, s.badgeSize * view_.box.scale, s.badge, s.badgeColor, s.badgeBackground});
    }
}

void WorldPass::DrawBackdrop(WorldRaster& raster, uint32_t background) const {
    raster.DrawBackdrop(view_.box, background, backdrop_.vertices, backdrop_.runs);
}

void WorldPass::DrawStanding(WorldRaster& raster, uint32_t background, SDL_Renderer* renderer,
                             Painter& painter, TextCache& text,
                             const std::vector<const ParticleSystem*>& effects) {
    if (!view_.camera) return;
    raster.DrawStanding(view_.box, background, backdrop_.vertices, backdrop_.runs, standing_.vertices,
                        standing_.runs);
    DrawEffects(painter, effects);
    DrawBadges(renderer, painter, text);
}

void WorldPass::AddShape(const MeshShape& shape) {
    const Transform& tr = *shape.transform;
    const Vector3 position = tr.position();
    const Vector3 scale = tr.lossyScale();
    const Affine local = Affine::From(shape.rotation, shape.size, shape.offset);
    const Affine world = Affine::From(tr.rotation(), scale, position);
    const Affine camera = Affine::From(toCamera_, Vector3::One(), toCamera_ * (-cameraPosition_));
    const Affine full = camera.After(world.After(local));
    const float det = full.Determinant();
    if (std::fabs(det) < 1e-12f) return;  // flattened to nothing
    // A mirrored shape turns its faces inside out; the visibility test follows.
    const float facing = det > 0 ? 1.0f : -1.0f;

    const Color color = shape.CurrentColor();
    if (color.a <= 0) return;
    const bool translucent = color.a < 0.999f;
    const float pinnedDepth = shape.sortAtPoint ? camera.After(world).Apply(shape.sortPoint).z : 0;

    // Each corner is transformed once, and projected once when a face in front of the near
    // plane needs it: the very numbers a face would compute for itself.
    const IndexedMesh& mesh = PrimitiveCorners(shape.primitive);
    corners_.resize(mesh.corners.size());
    projected_.assign(mesh.corners.size(), 0);
    screen_.resize(mesh.corners.size());
    for (size_t i = 0; i < mesh.corners.size(); ++i) corners_[i] = full.Apply(mesh.corners[i]);
    auto projected = [this](uint16_t i) {
        if (!projected_[i]) {
            screen_[i] = Project(corners_[i]);
            projected_[i] = 1;
        }
        return screen_[i];
    };
    for (const IndexedMesh::Face& t : mesh.faces) {
        Vector3 p[3] = {corners_[t.a], corners_[t.b], corners_[t.c]};
        if (p[0].z < near_ && p[1].z < near_ && p[2].z < near_) continue;
        if (p[0].z > far_ && p[1].z > far_ && p[2].z > far_) continue;
        Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]) * facing;
        // The camera sits at the origin of camera space: a face turned away from it is hidden.
        if (Vector3::Dot(n, p[0]) >= 0) continue;
        const float light = AMBIENT + DIFFUSE * std::max(0.0f, Vector3::Dot(n.Normalized(), lightInCamera_));
        const SDL_Color c = Shade(color, light);

        Vector2 s[4];
        int count = 3;
        if (p[0].z >= near_ && p[1].z >= near_ && p[2].z >= near_) {
            s[0] = projected(t.a);
            s[1] = projected(t.b);
            s[2] = projected(t.c);
        } else {
            Vector3 clipped[4];
            count = ClipNear(p, 3, near_, clipped);
            if (count < 3) continue;
            for (int i = 0; i < count; ++i) s[i] = Project(clipped[i]);
        }
        Face face{shape.sortAtPoint ? pinnedDepth : (p[0].z + p[1].z + p[2].z) / 3.0f, shape.drawGroup,
                  static_cast<uint32_t>(vertices_.size()), static_cast<uint8_t>((count - 2) * 3),
                  translucent};
        for (int tri = 0; tri + 2 < count; ++tri) {
            for (int k : {0, tri + 1, tri + 2}) {
                SDL_Vertex v;
                v.position = {s[k].x, s[k].y};
                v.color = c;
                v.tex_coord = {0, 0};
                vertices_.push_back(v);
            }
        }
        faces_.push_back(face);
    }

    if (!shape.badge.empty() && shape.badgeVisible) {
        Vector3 at = ToCamera(position + Vector3::Up() * (shape.badgeHeight * scale.y));
        if (at.z >= near_) badges_.push_back({at.z, Project(at), &shape});
    }
}

void WorldPass::DrawEffects(Painter& painter, const std::vector<const ParticleSystem*>& effects) {
    for (const ParticleSystem* ps : effects) {
        const Vector3 world = ps->transform->position();
        const Vector3 c = ToCamera(world);
        if (c.z < near_) continue;
        const Vector2 at = Project(c);
        const float unit = PixelsPerUnit(c.z);
        const float t = ps->duration > 0 ? Mathf::Clamp01(ps->elapsed() / ps->duration) : 1.0f;
        const float fade = 1 - t;
        Color col = ps->color;
        const std::string_view kind = ps->effect;
        if (kind == "dust") {
            // Little puffs kicked up at the feet, drifting back and fading.
            for (int i = 0; i < 3; ++i) {
                float phase = std::fmod(t + static_cast<float>(i) / 3.0f, 1.0f);
                float r = (0.12f + 0.2f * phase) * unit;
                Vector2 p = at + Vector2{(static_cast<float>(i) - 1) * 0.25f * unit, -phase * 0.25f * unit};
                painter.FillEllipse(
                    p.x, p.y, r, r * 0.7f,
                    {0.78f * col.r, 0.72f * col.g, 0.62f * col.b, 0.45f * (1 - phase) * col.a});
            }
        } else if (kind == "cloud") {
            // The merge puff: a ring of round clouds swelling outward.
            const float spread = (0.3f + 1.1f * Ease(t)) * unit;
            const float r = (0.45f + 0.35f * t) * unit;
            const Color puff{col.r, col.g, col.b, col.a * fade * fade};
            for (int i = 0; i < 7; ++i) {
                float a = static_cast<float>(i) / 7.0f * 2 * PI;
                painter.FillEllipse(at.x + std::cos(a) * spread,
                                    at.y - 0.5f * unit + std::sin(a) * spread * 0.5f, r, r * 0.8f, puff);
            }
            painter.FillEllipse(at.x, at.y - 0.6f * unit, r * 1.2f, r, puff);
        } else if (kind == "slash") {
            // A bright crescent swept in front of the swordsman.
            Vector3 ahead = ToCamera(world + ps->transform->forward());
            float facing = 0;
            if (ahead.z > near_) {
                Vector2 d = Project(ahead) - at;
                facing = std::atan2(d.x, -d.y) * RAD2DEG;
            }
            const float radius = 0.9f * unit;
            const float sweep = 150 * Ease(std::min(1.0f, t * 2.5f));
            painter.Arc(at.x, at.y, radius * 0.72f, radius, facing - 75, sweep,
                        {col.r, col.g, col.b, col.a * fade});
        } else if (kind == "arrow") {
            // Flies straight ahead from the bow over the effect's life.
            const Vector3 fwd = ps->transform->forward();
            const Vector3 head = world + fwd * (6.5f * t + 0.3f);
            const Vector3 tail = world + fwd * (6.5f * t - 0.6f);
            Vector3 h = ToCamera(head), ta = ToCamera(tail);
            if (h.z < near_ || ta.z < near_) continue;
            Vector2 hs = Project(h), ts = Project(ta);
            const float width = std::max(2.0f, 0.07f * unit);
            const Color shaft{col.r, col.g, col.b, col.a};
            painter.Line(ts, hs, width, shaft);
            Vector2 d = hs - ts;
            float len = std::max(d.Magnitude(), 1e-3f);
            Vector2 u{d.x / len, d.y / len}, n{-u.y, u.x};
            float tip = std::max(6.0f, 0.22f * unit);
            painter.Triangle(hs + u * tip, hs + n * (tip * 0.5f), hs - n * (tip * 0.5f),
                             {0.85f, 0.85f, 0.9f, col.a});
        } else if (DrawSkillEffect(painter, *ps, t)) {
            // drawn
        } else {
            float r = (0.2f + 0.4f * t) * unit;
            painter.FillEllipse(at.x, at.y, r, r, {col.r, col.g, col.b, col.a * fade});
        }
    }
}

void WorldPass::DrawBadges(SDL_Renderer* renderer, Painter& painter, TextCache& text) const {
    for (const BadgeLook& b : standing_.badges) {
        const float d = b.diameter;
        painter.FillEllipse(b.at.x, b.at.y, d * 0.5f, d * 0.5f, b.background);
        TextCache::Text t = text.Get(b.text, static_cast<int>(std::lround(d * 0.62f)), true);
        if (!t.texture) continue;
        auto byte = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); };
        const SDL_Color tint{byte(b.color.r), byte(b.color.g), byte(b.color.b), byte(b.color.a)};
        SDL_FRect dst{b.at.x - static_cast<float>(t.width) * 0.5f,
                      b.at.y - static_cast<float>(t.height) * 0.5f, static_cast<float>(t.width),
                      static_cast<float>(t.height)};
        // Offscreen the painter copies it itself, the same pixels.
        if (painter.CopyText(t.coverage, t.width, t.height, dst.x, dst.y, tint)) continue;
        SDL_SetTextureColorMod(t.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t.texture, tint.a);
        SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
    }
}

}  // namespace vx
