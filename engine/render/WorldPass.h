#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace vx {

class Camera;
class MeshShape;
class Painter;
class ParticleSystem;
class TextCache;
class WorldRaster;

/// The 3D part of a frame: every face of every shape transformed on the CPU, lit by one
/// directional light by its face normal, clipped at the camera's near plane and filled back to
/// front (there is no depth buffer) into a WorldRaster, then the effects and the badges on top.
class WorldPass {
public:
    WorldPass();
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    struct View {
        const Camera* camera = nullptr;
        Letterbox box;
        Vector2 offset;  // surface pixels added to everything (the vibration shake)
    };

    // A frame in steps, so that the renderer can keep the backdrop's pixels between frames:
    // Prepare, then DrawBackdrop (or a copy of what it drew before, when backdrop() is the
    // same), then DrawStanding.

    /// Transforms and sorts the faces of `shapes` for `view`.
    void Prepare(const View& view, const std::vector<const MeshShape*>& shapes);
    /// The faces of the negative draw groups (floors, walls, the board), which are drawn before
    /// everything standing on them: their vertices in drawing order, and for each run of faces
    /// drawn in one call its vertex count and whether it blends. Equal backdrops draw equal pixels.
    struct Backdrop {
        std::vector<SDL_Vertex> vertices;
        std::vector<std::pair<uint32_t, bool>> runs;
    };
    const Backdrop& backdrop() const { return backdrop_; }
    /// Fills the picture with the camera's `background` (0xRRGGBB) and the backdrop over it.
    void DrawBackdrop(WorldRaster& raster, uint32_t background) const;
    /// What stands on the backdrop: the faces of draw group 0 and up in drawing order (as the
    /// backdrop's), and the badges from the farthest to the nearest as they are drawn. Equal
    /// standing parts with no effects draw equal pixels.
    struct BadgeLook {
        Vector2 at;
        float diameter = 0;  // surface pixels
        std::string text;
        Color color, background;
        bool operator==(const BadgeLook&) const = default;
    };
    struct Standing {
        std::vector<SDL_Vertex> vertices;
        std::vector<std::pair<uint32_t, bool>> runs;
        std::vector<BadgeLook> badges;
    };
    const Standing& standing() const { return standing_; }
    /// Everything else: the faces of draw group 0 and up (over the raster's backdrop, the one
    /// DrawBackdrop drew with this `background`), the effects and the badges.
    void DrawStanding(WorldRaster& raster, uint32_t background, SDL_Renderer* renderer, Painter& painter,
                      TextCache& text, const std::vector<const ParticleSystem*>& effects);

    /// Faces drawn in the last Draw.
    int faceCount() const { return static_cast<int>(faces_.size()); }

private:
    struct Face {
        float depth;
        int group;
        uint32_t first;  // index of its first vertex in vertices_
        uint8_t count;   // 3 or 6 (a face cut by the near plane becomes two triangles)
        bool translucent;
    };
    struct Badge {
        float depth;
        Vector2 at;
        const MeshShape* shape;
    };

    void AddShape(const MeshShape& shape);
    void DrawEffects(Painter& painter, const std::vector<const ParticleSystem*>& effects);
    /// The looks of the bolt, strike, frost, heal, shield, meteor and rocket effects
    /// (WorldPassEffects.cpp); false for any other effect name.
    bool DrawSkillEffect(Painter& painter, const ParticleSystem& ps, float t);
    /// Surface point of a world point, or false when it is behind the camera.
    bool ProjectWorld(Vector3 world, Vector2& out) const;
    void DrawBadges(SDL_Renderer* renderer, Painter& painter, TextCache& text) const;
    /// Camera space (x right, y up, z forward) of a world point.
    Vector3 ToCamera(Vector3 world) const;
    /// Surface pixel of a camera-space point in front of the camera.
    Vector2 Project(Vector3 cam) const;
    /// Surface pixels per world unit at camera depth z.
    float PixelsPerUnit(float z) const;

    View view_;
    Vector3 cameraPosition_;
    Quaternion toCamera_;
    float tanHalfFov_ = 1, aspect_ = 1, near_ = 0.3f, far_ = 1000;
    Vector3 lightInCamera_;
    std::vector<SDL_Vertex> vertices_;
    // The corners of the shape being added, in camera space, and their surface points.
    std::vector<Vector3> corners_;
    std::vector<Vector2> screen_;
    std::vector<uint8_t> projected_;
    std::vector<Face> faces_, sorted_;
    struct Keyed {
        uint64_t key;
        uint32_t face;
    };
    std::vector<Keyed> keys_;
    std::vector<Badge> badges_;
    Backdrop backdrop_;
    Standing standing_;
    size_t standingFrom_ = 0;  // first face of draw group 0 or up
};

}  // namespace vx
