#pragma once
#include <cstdint>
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

/// The 3D part of a frame: every face of every shape transformed on the CPU, lit by one
/// directional light by its face normal, clipped at the camera's near plane and drawn back to
/// front (the SDL renderer has no depth buffer), then the effects and the badges on top.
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

    void Draw(SDL_Renderer* renderer, Painter& painter, TextCache& text, const View& view,
              const std::vector<const MeshShape*>& shapes, const std::vector<const ParticleSystem*>& effects);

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
    void DrawBadges(SDL_Renderer* renderer, Painter& painter, TextCache& text);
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
    std::vector<SDL_Vertex> sorted_;
    std::vector<Face> faces_;
    std::vector<Badge> badges_;
};

}  // namespace vx
