#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vx {

/// The low-poly solids the world is built from. Each is generated once, centred on the origin
/// and one unit across on every axis (a Cone has its base at y = -0.5 and its tip at +0.5).
enum class MeshPrimitive { Box, Cylinder, Cone, Sphere, Capsule };

/// One face of a primitive, outward facing (counter-clockwise seen from outside).
struct MeshTriangle {
    Vector3 a, b, c;
};

/// The shared triangle list of a primitive. Valid for the life of the program.
const std::vector<MeshTriangle>& PrimitiveMesh(MeshPrimitive primitive);

/// The same triangles as corners shared between faces: each distinct corner once, and each face
/// as the indices of its three corners in the triangle list's order. A frame transforms each
/// corner once instead of once per face it belongs to.
struct IndexedMesh {
    std::vector<Vector3> corners;
    struct Face {
        uint16_t a, b, c;
    };
    std::vector<Face> faces;
};
const IndexedMesh& PrimitiveCorners(MeshPrimitive primitive);

/// A solid drawn at its object's transform: the primitive scaled to `size`, turned by
/// `rotation` and moved by `offset` (both local to the object), in `color`. An object may carry
/// several, which is how units and rooms are put together.
///
/// Drawing order: shapes of a lower `drawGroup` are drawn entirely before higher ones (floors
/// and walls below everything standing on them); inside a group every face of the frame is
/// sorted back to front.
class MeshShape final : public Component {
public:
    MeshShape() { drawKind_ = DrawKind::Shape; }
    MeshPrimitive primitive = MeshPrimitive::Box;
    Vector3 size = Vector3::One();
    Vector3 offset;
    Quaternion rotation;
    Color color = Color::White();
    /// When set, asked for the colour each time the shape is drawn (instead of `color`).
    std::function<Color()> dynamicColor;
    bool visible = true;
    int drawGroup = 0;
    /// When set, every face of the shape is sorted as if it lay at `sortPoint` (local to the
    /// object, like `offset`) instead of where it lies: for a thin part on a bigger one (a cape on
    /// a back), which must come after the part it lies on when seen from its side and before it
    /// from the other, however the two parts' faces are cut into triangles.
    bool sortAtPoint = false;
    Vector3 sortPoint;

    /// Text shown above the shape in screen space (a unit's level); empty for none.
    std::string badge;
    bool badgeVisible = true;
    Color badgeColor = Color::White();
    Color badgeBackground{0.05f, 0.06f, 0.10f, 0.80f};
    float badgeHeight = 1.0f;  // world units above the object's position
    float badgeSize = 40;      // reference pixels, the circle's diameter

    /// The colour to draw with now.
    Color CurrentColor() const { return dynamicColor ? dynamicColor() : color; }
};

}  // namespace vx
