/*
 * Places six spectators in a room, three on each side of the middle, and builds each from simple
 * shapes. AddCrowd seeds one CrowdDice from the room, and AddCustomer keeps drawing from that same
 * dice for the colours. Each spectator spends five draws in a fixed order: x, z, shirt, skin,
 * hair. Adding, dropping or reordering a draw changes the looks of the spectators after it.
 */
#include "game/scenes/CrowdBuilder.h"

#include <array>
#include <cstdint>

#include "engine/render/MeshShape.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/scenery/CustomerChanger.h"

namespace vx {

namespace {

constexpr int GROUP_STANDING = 0;

struct CrowdDice {
    uint32_t state;
    // The unsigned state wraps at 32 bits. Its top 24 bits fit a float exactly, so the result is
    // at least 0 and stays below 1.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    // The count must not be zero. A draw of 0.5 among six shirts gives index 3.
    size_t Pick(size_t count) { return static_cast<size_t>(Next() * static_cast<float>(count)) % count; }
};

constexpr std::array<Color, 6> SHIRTS{{{0.80f, 0.22f, 0.20f, 1},
                                       {0.20f, 0.42f, 0.78f, 1},
                                       {0.95f, 0.75f, 0.20f, 1},
                                       {0.30f, 0.65f, 0.35f, 1},
                                       {0.60f, 0.32f, 0.70f, 1},
                                       {0.92f, 0.92f, 0.90f, 1}}};
constexpr std::array<Color, 4> SKINS{
    {{0.96f, 0.80f, 0.66f, 1}, {0.84f, 0.64f, 0.48f, 1}, {0.62f, 0.44f, 0.30f, 1}, {0.42f, 0.29f, 0.20f, 1}}};
constexpr std::array<Color, 4> HAIRS{
    {{0.12f, 0.08f, 0.05f, 1}, {0.45f, 0.28f, 0.12f, 1}, {0.92f, 0.78f, 0.40f, 1}, {0.70f, 0.20f, 0.10f, 1}}};
constexpr Color TROUSERS{0.22f, 0.24f, 0.30f, 1};
constexpr Color FRAMES{0.05f, 0.05f, 0.06f, 1};

MeshShape* Shape(GameObject& go, MeshPrimitive primitive, Vector3 size, Vector3 offset, Color color) {
    auto* s = go.AddComponent<MeshShape>();
    s->primitive = primitive;
    s->size = size;
    s->offset = offset;
    s->color = color;
    s->drawGroup = GROUP_STANDING;
    return s;
}

// One spectator standing at `at` and looking along `facing` (a unit vector in the floor plane).
void AddCustomer(Scene& scene, GameObject& room, Vector3 at, Vector3 facing, CrowdDice& dice) {
    // The body is never turned: the facing goes only into the offsets and rotations of the hair
    // and glasses.
    GameObject* body = scene.CreateObject("Customer", room.transform);
    body->transform->SetLocalPosition(at);
    Shape(*body, MeshPrimitive::Cylinder, {0.9f, 0.9f, 0.9f}, {0, 0.25f, 0}, TROUSERS);
    Shape(*body, MeshPrimitive::Capsule, {1.1f, 1.3f, 0.9f}, {0, 1.15f, 0}, SHIRTS[dice.Pick(SHIRTS.size())]);
    Shape(*body, MeshPrimitive::Sphere, {0.8f, 0.85f, 0.8f}, {0, 2.15f, 0}, SKINS[dice.Pick(SKINS.size())]);

    GameObject* hair = scene.CreateObject("Hair", body->transform);
    Shape(*hair, MeshPrimitive::Sphere, {0.92f, 0.5f, 0.92f}, Vector3{0, 2.45f, 0} - facing * 0.06f,
          HAIRS[dice.Pick(HAIRS.size())]);

    // Two lenses and a bridge on the face.
    GameObject* glasses = scene.CreateObject("Glasses", body->transform);
    // A quarter turn of the facing in the floor plane, so still of unit length: facing (0, 0, -1)
    // gives (-1, 0, 0).
    const Vector3 across{facing.z, 0, -facing.x};
    const Vector3 face = facing * 0.40f + Vector3{0, 2.2f, 0};
    for (float side : {-0.18f, 0.18f}) {
        MeshShape* lens =
            Shape(*glasses, MeshPrimitive::Box, {0.24f, 0.17f, 0.08f}, face + across * side, FRAMES);
        lens->rotation = Quaternion::LookRotation(facing, Vector3{0, 1, 0});
    }
    // The lenses' inner edges lie 0.06 from the middle (0.18 - 0.12) and the bridge reaches 0.07,
    // so they overlap without a gap.
    MeshShape* bridge =
        Shape(*glasses, MeshPrimitive::Box, {0.14f, 0.05f, 0.06f}, face + Vector3{0, 0.03f, 0}, FRAMES);
    bridge->rotation = Quaternion::LookRotation(facing, Vector3{0, 1, 0});

    auto* changer = body->AddComponent<CustomerChanger>();
    changer->hair = hair;
    changer->glasses = glasses;
}

}  // namespace

void AddCrowd(Scene& scene, GameObject& room, LocationName name) {
    CrowdDice dice{static_cast<uint32_t>(name) * 40503u + 977u};
    // A row along the back wall on both sides of the doorway, watching the fight.
    constexpr std::array<float, 3> SPOTS{4.0f, 5.8f, 7.6f};
    for (float side : {-1.0f, 1.0f}) {
        for (float x : SPOTS) {
            // The braces fix the order of the two draws, x before z. The shift stays below 0.3 and
            // the spots are 1.8 apart, so neighbours keep at least about 1.5 between centres.
            const Vector3 at{side * (x + dice.Next() * 0.3f), -0.2f, 13.6f + dice.Next() * 0.8f};
            // Turned a little toward the middle of the room.
            const Vector3 facing = Vector3{-side * 0.25f, 0, -1}.Normalized();
            AddCustomer(scene, room, at, facing, dice);
        }
    }
}

}  // namespace vx
