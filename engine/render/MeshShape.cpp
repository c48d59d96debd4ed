#include "engine/render/MeshShape.h"

#include <array>
#include <cmath>
#include <cstring>

namespace vx {
namespace {

constexpr int ROUND_SEGMENTS = 12;  // around the axis of cylinders, cones, spheres and capsules

// Turns every face outward: all our primitives are convex and contain the origin, so a face
// whose normal points toward the origin is simply flipped. This keeps the generators free of
// winding bookkeeping.
void AddFace(std::vector<MeshTriangle>& out, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.SqrMagnitude() < 1e-12f) return;  // degenerate (a pole)
    Vector3 centroid = (a + b + c) / 3.0f;
    if (Vector3::Dot(n, centroid) < 0) std::swap(b, c);
    out.push_back({a, b, c});
}

void AddQuad(std::vector<MeshTriangle>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    AddFace(out, a, b, c);
    AddFace(out, a, c, d);
}

std::vector<MeshTriangle> MakeBox() {
    std::vector<MeshTriangle> m;
    const float h = 0.5f;
    auto v = [h](int x, int y, int z) { return Vector3{x ? h : -h, y ? h : -h, z ? h : -h}; };
    AddQuad(m, v(0, 0, 0), v(1, 0, 0), v(1, 1, 0), v(0, 1, 0));  // -z
    AddQuad(m, v(0, 0, 1), v(1, 0, 1), v(1, 1, 1), v(0, 1, 1));  // +z
    AddQuad(m, v(0, 0, 0), v(0, 1, 0), v(0, 1, 1), v(0, 0, 1));  // -x
    AddQuad(m, v(1, 0, 0), v(1, 1, 0), v(1, 1, 1), v(1, 0, 1));  // +x
    AddQuad(m, v(0, 0, 0), v(1, 0, 0), v(1, 0, 1), v(0, 0, 1));  // -y
    AddQuad(m, v(0, 1, 0), v(1, 1, 0), v(1, 1, 1), v(0, 1, 1));  // +y
    return m;
}

Vector3 Ring(int i, float radius, float y) {
    float a = static_cast<float>(i) / ROUND_SEGMENTS * 2 * PI;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

std::vector<MeshTriangle> MakeCylinder() {
    std::vector<MeshTriangle> m;
    const Vector3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    for (int i = 0; i < ROUND_SEGMENTS; ++i) {
        Vector3 a0 = Ring(i, 0.5f, -0.5f), a1 = Ring(i + 1, 0.5f, -0.5f);
        Vector3 b0 = Ring(i, 0.5f, 0.5f), b1 = Ring(i + 1, 0.5f, 0.5f);
        AddQuad(m, a0, a1, b1, b0);
        AddFace(m, top, b0, b1);
        AddFace(m, bottom, a0, a1);
    }
    return m;
}

std::vector<MeshTriangle> MakeCone() {
    std::vector<MeshTriangle> m;
    const Vector3 tip{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    for (int i = 0; i < ROUND_SEGMENTS; ++i) {
        Vector3 a0 = Ring(i, 0.5f, -0.5f), a1 = Ring(i + 1, 0.5f, -0.5f);
        AddFace(m, a0, a1, tip);
        AddFace(m, bottom, a0, a1);
    }
    return m;
}

// A lathe: rings at the given heights and radii, closed at the poles.
std::vector<MeshTriangle> MakeLathe(const std::vector<std::array<float, 2>>& profile) {
    std::vector<MeshTriangle> m;
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int i = 0; i < ROUND_SEGMENTS; ++i) {
            Vector3 a0 = Ring(i, profile[r][1], profile[r][0]),
                    a1 = Ring(i + 1, profile[r][1], profile[r][0]);
            Vector3 b0 = Ring(i, profile[r + 1][1], profile[r + 1][0]);
            Vector3 b1 = Ring(i + 1, profile[r + 1][1], profile[r + 1][0]);
            AddFace(m, a0, a1, b1);
            AddFace(m, a0, b1, b0);
        }
    }
    return m;
}

std::vector<MeshTriangle> MakeSphere() {
    std::vector<std::array<float, 2>> profile;
    const int rings = 6;
    for (int r = 0; r <= rings; ++r) {
        float a = -PI / 2 + PI * static_cast<float>(r) / rings;
        profile.push_back({0.5f * std::sin(a), 0.5f * std::cos(a)});
    }
    return MakeLathe(profile);
}

// A cylinder with domed ends: the dome radius is a quarter of the height, so the shape stays
// one unit tall and one unit across like the others.
std::vector<MeshTriangle> MakeCapsule() {
    std::vector<std::array<float, 2>> profile;
    const int domeRings = 3;
    for (int r = 0; r <= domeRings; ++r) {
        float a = -PI / 2 + PI / 2 * static_cast<float>(r) / domeRings;
        profile.push_back({-0.25f + 0.25f * std::sin(a), 0.5f * std::cos(a)});
    }
    for (int r = 0; r <= domeRings; ++r) {
        float a = PI / 2 * static_cast<float>(r) / domeRings;
        profile.push_back({0.25f + 0.25f * std::sin(a), 0.5f * std::cos(a)});
    }
    return MakeLathe(profile);
}

IndexedMesh Index(const std::vector<MeshTriangle>& triangles) {
    IndexedMesh out;
    // Corners are the same when they are the same floats: the generators compute a shared
    // corner the same way for every face it belongs to.
    auto corner = [&out](Vector3 v) {
        for (size_t i = 0; i < out.corners.size(); ++i) {
            const Vector3& c = out.corners[i];
            if (std::memcmp(&c, &v, sizeof(Vector3)) == 0) return static_cast<uint16_t>(i);
        }
        out.corners.push_back(v);
        return static_cast<uint16_t>(out.corners.size() - 1);
    };
    for (const MeshTriangle& t : triangles) out.faces.push_back({corner(t.a), corner(t.b), corner(t.c)});
    return out;
}

// The one of five things that belongs to the primitive (the box for anything else).
template <class T>
const T& PickPrimitive(MeshPrimitive primitive, const T& box, const T& cylinder, const T& cone,
                       const T& sphere, const T& capsule) {
    switch (primitive) {
        case MeshPrimitive::Cylinder:
            return cylinder;
        case MeshPrimitive::Cone:
            return cone;
        case MeshPrimitive::Sphere:
            return sphere;
        case MeshPrimitive::Capsule:
            return capsule;
        case MeshPrimitive::Box:
            break;
    }
    return box;
}

}  // namespace

const IndexedMesh& PrimitiveCorners(MeshPrimitive primitive) {
    static const IndexedMesh box = Index(PrimitiveMesh(MeshPrimitive::Box));
    static const IndexedMesh cylinder = Index(PrimitiveMesh(MeshPrimitive::Cylinder));
    static const IndexedMesh cone = Index(PrimitiveMesh(MeshPrimitive::Cone));
    static const IndexedMesh sphere = Index(PrimitiveMesh(MeshPrimitive::Sphere));
    static const IndexedMesh capsule = Index(PrimitiveMesh(MeshPrimitive::Capsule));
    return PickPrimitive(primitive, box, cylinder, cone, sphere, capsule);
}

const std::vector<MeshTriangle>& PrimitiveMesh(MeshPrimitive primitive) {
    static const std::vector<MeshTriangle> box = MakeBox();
    static const std::vector<MeshTriangle> cylinder = MakeCylinder();
    static const std::vector<MeshTriangle> cone = MakeCone();
    static const std::vector<MeshTriangle> sphere = MakeSphere();
    static const std::vector<MeshTriangle> capsule = MakeCapsule();
    return PickPrimitive(primitive, box, cylinder, cone, sphere, capsule);
}

}  // namespace vx
