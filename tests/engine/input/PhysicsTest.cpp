/*
 * Checks ray casts against boxes and a floor plane: which collider is picked, where it is hit, and
 * whether a click on the screen finds what is drawn there. The fixture places three colliders on
 * separate layers along one slightly falling ray, so that masking or switching off the nearest
 * lets the next one be found. Each loading of the scene builds the colliders anew and points the
 * fixture's members at them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/BoxCollider.h"
#include "engine/input/Camera.h"
#include "engine/input/Physics.h"
#include "engine/input/PlaneCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {
namespace {

// One layer per collider, so a mask can single out any of them.
constexpr int NEAR_LAYER = 8, FAR_LAYER = 9, FLOOR_LAYER = 10;

/// Along the test ray: a box at z 5 (layer 8), a box at z 10 under a parent (layer 9), then the
/// floor plane at y -2 (layer 10), met at z 20.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().Register("S", [this](Scene& s) {
            nearBox = s.CreateObject("Near")->AddComponent<BoxCollider>();
            nearBox->transform->SetLocalPosition({0, 0, 5});
            // Centred on z 5, the box reaches from z 4 to 6.
            nearBox->size = {2, 2, 2};
            nearBox->gameObject->layer = NEAR_LAYER;
            // The holder stays at its default place; it is there so that a collider can be
            // switched off through its parent.
            GameObject* holder = s.CreateObject("Holder");
            farBox = s.CreateObject("Far", holder->transform)->AddComponent<BoxCollider>();
            farBox->transform->SetLocalPosition({0, 0, 10});
            farBox->transform->SetLocalScale({2, 2, 2});  // size 1, scaled to 2
            farBox->gameObject->layer = FAR_LAYER;
            floor = s.CreateObject("Floor")->AddComponent<PlaneCollider>();
            floor->transform->SetLocalPosition({0, -2, 0});
            // The ray meets the floor 20 units out, beyond the edge of a finite plane, as the case
            // with infinite turned off shows.
            floor->infinite = true;
            floor->gameObject->layer = FLOOR_LAYER;
        });
        Reload();
    }
    void Reload() { engine.scenes().LoadScene("S"); }

    Session session;

    Engine& engine = session.engine();
    BoxCollider* nearBox = nullptr;
    BoxCollider* farBox = nullptr;
    PlaneCollider* floor = nullptr;
    // The ray falls 0.1 for each unit of z: it enters the near box at y -0.4 and the far box at y
    // -0.9, both within their half height of 1, and reaches the floor's y -2 at z 20. The unit
    // length makes hit.distance a true distance.
    const Ray ray{{0, 0, 0}, Vector3{0, -0.1f, 1}.Normalized()};
};

TEST_F(PhysicsTest, PicksTheNearestColliderInTheMaskThatIsActive) {
    struct Case {
        const char* name;
        // Applied to the freshly loaded scene; the functions capture the fixture, not a collider,
        // so they reach the current objects.
        std::function<void()> change;
        LayerMask mask;
        float maxDistance;
        const char* expected;  // object name, or null for no hit
    };
    // Far longer than any distance in the scene, so only the case named too short is limited by
    // length: its 3.5 ends before the near box's face at z 4.
    const float all = 1e9f;
    const Case cases[] = {
        {"all layers", nullptr, LayerMask::Everything(), all, "Near"},
        {"near layer masked out", nullptr, LayerMask::GetMask({FAR_LAYER, FLOOR_LAYER}), all, "Far"},
        {"floor only", nullptr, LayerMask::GetMask({FLOOR_LAYER}), all, "Floor"},
        {"near object inactive", [this] { nearBox->gameObject->SetActive(false); }, LayerMask::Everything(),
         all, "Far"},
        {"near collider disabled", [this] { nearBox->SetEnabled(false); }, LayerMask::Everything(), all,
         "Far"},
        {"far parent inactive", [this] { farBox->transform->parent()->gameObject->SetActive(false); },
         LayerMask::GetMask({FAR_LAYER, FLOOR_LAYER}), all, "Floor"},
        {"finite floor ends before the ray meets it", [this] { floor->infinite = false; },
         LayerMask::GetMask({FLOOR_LAYER}), all, nullptr},
        {"too short", nullptr, LayerMask::Everything(), 3.5f, nullptr},
        {"empty mask", nullptr, LayerMask(), all, nullptr},
    };
    for (const Case& c : cases) {
        // Without this, an object switched off by one case would stay off for the following ones.
        Reload();  // a fresh scene per case
        if (c.change) c.change();
        RaycastHit hit;
        bool found = Physics::Raycast(ray, hit, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.name;
            continue;
        }
        // Stops the test here on a miss, as hit.collider below is only meaningful after a hit.
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(hit.collider->gameObject->name, c.expected) << c.name;
        EXPECT_NEAR(Vector3::Distance(hit.point, ray.origin), hit.distance, 1e-4) << c.name;
    }
}

TEST_F(PhysicsTest, HitPointsLieOnTheSurfaces) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.point.z, 4, 1e-4) << "front face of the near box";
    EXPECT_EQ(hit.normal, (Vector3{0, 0, -1}));
    // The near box stands in front, so the mask is what lets the ray through to the far one.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 1e9f, LayerMask::GetMask({FAR_LAYER})));
    EXPECT_NEAR(hit.point.z, 9, 1e-4) << "the scaled far box reaches from z 9 to 11";
    ASSERT_TRUE(Physics::Raycast(ray, hit, 1e9f, LayerMask::GetMask({FLOOR_LAYER})));
    EXPECT_FLOAT_EQ(hit.point.y, -2);
    EXPECT_NEAR(hit.point.z, 20, 1e-3);
    // The ray starts at the near box's centre, and the mask leaves nothing else to hit.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 5}, {0, 0, 1}}, hit, 1e9f, LayerMask::GetMask({NEAR_LAYER})))
        << "a ray starting inside a box misses it";
}

TEST_F(PhysicsTest, ClickOnTheScreenPicksWhatIsDrawnThere) {
    Camera* cam = engine.scenes().activeScene()->CreateObject("Cam")->AddComponent<Camera>();
    cam->transform->SetPosition({0, 8, -6});
    cam->transform->SetEulerAngles({40, 0, 0});
    // Goes from world to pixel and back into a ray, so the camera and the ray cast have to agree.
    // Only the collider is compared, since the ray aimed at the centre stops at the surface.
    Vector3 onScreen = cam->WorldToScreenPoint(nearBox->transform->position());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({onScreen.x, onScreen.y}), hit));
    EXPECT_EQ(hit.collider, nearBox);
    // This spot is clear of both boxes, which reach only to x 1: the ray passes x 1 at a height of
    // about 6.3, far above them.
    Vector3 floorSpot = cam->WorldToScreenPoint({6, -2, 3});
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({floorSpot.x, floorSpot.y}), hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.point.x, 6, 1e-3);
    EXPECT_NEAR(hit.point.z, 3, 1e-3);
}

}  // namespace
}  // namespace vx
