/*
 * Checks the camera's mapping between world and screen in both directions, and which camera counts
 * as the main one. The fixture loads a scene with one main camera, and the projection tests move
 * it through a few poses or change its lens. Expected pixels assume the default screen of 1080 by
 * 1920, with y growing upwards and z holding the depth in front of the camera.
 */
#include <gtest/gtest.h>

#include "engine/input/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"

namespace vx {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LoadScene runs this builder, so cam is set only once the scene has been loaded.
        engine.scenes().Register("S", [this](Scene& s) {
            cam = s.CreateObject("Main Camera")->AddComponent<Camera>();
            cam->isMain = true;
        });
        engine.scenes().Register("Empty", [](Scene&) {});
        scene = engine.scenes().LoadScene("S");
    }
    void Place(Vector3 position, Vector3 euler) {
        cam->transform->SetPosition(position);
        cam->transform->SetEulerAngles(euler);
    }

    Session session;

    Engine& engine = session.engine();
    Scene* scene = nullptr;
    Camera* cam = nullptr;
};

struct Pose {
    Vector3 position, euler;
};
// The poses cover no turn, pitch alone, and pitch with yaw, so a mistake in the order of rotations
// would show.
const Pose POSES[] = {{{0, 0, 0}, {0, 0, 0}},
                      {{0, 10, -14}, {35, 0, 0}},
                      {{3, 2, 1}, {-20, 90, 0}},
                      {{-5, 7, 4}, {50, 210, 0}}};

TEST_F(CameraTest, PointStraightAheadLandsAtScreenCentreWithItsDepth) {
    for (const Pose& pose : POSES) {
        Place(pose.position, pose.euler);
        // A point 12 units along the forward axis must give depth 12 and pixel (540, 960), half of
        // each screen side.
        Vector3 s = cam->WorldToScreenPoint(pose.position + cam->transform->forward() * 12);
        EXPECT_NEAR(s.x, 540, 1e-2) << "yaw " << pose.euler.y;
        EXPECT_NEAR(s.y, 960, 1e-2) << "yaw " << pose.euler.y;
        EXPECT_NEAR(s.z, 12, 1e-4) << "yaw " << pose.euler.y;
        EXPECT_LT(cam->WorldToScreenPoint(pose.position - cam->transform->forward() * 3).z, 0) << "behind";
    }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndAspectFollowsThePixelSize) {
    cam->fieldOfView = 90;  // the frustum's edges run at 45°: y = ±z at the top and bottom
    // The aspect is 0.5625, so at depth 2 the right edge lies at x 1.125; on the square screen
    // further down it moves out to x 2.
    const float width = 1080.0f / 1920.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 2, 2}).y, 1920, 1e-2);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, -2, 2}).y, 0, 1e-2);
    EXPECT_NEAR(cam->WorldToScreenPoint({width * 2, 0, 2}).x, 1080, 1e-2) << "+x is to the right";
    cam->pixelWidth = 1920;
    cam->pixelHeight = 1920;
    EXPECT_NEAR(cam->WorldToScreenPoint({2, 0, 2}).x, 1920, 1e-2);
}

TEST_F(CameraTest, ScreenRayRoundTrip) {
    const Vector2 pixels[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {1000, 200}};
    for (const Pose& pose : POSES) {
        Place(pose.position, pose.euler);
        for (Vector2 px : pixels) {
            Ray ray = cam->ScreenPointToRay(px);
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5);
            EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClip, 1e-4)
                << "starts on the near plane";
            // Any point along the ray must project back to the pixel it came from; 25 units out
            // also shows an error in direction, which the origin alone could hide.
            Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(25));
            EXPECT_NEAR(back.x, px.x, 0.05) << px.x << "," << px.y;
            EXPECT_NEAR(back.y, px.y, 0.05) << px.x << "," << px.y;
        }
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraMarkedMainAndNeverDangles) {
    Camera* other = scene->CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "the other camera is not marked main";
    other->isMain = true;
    EXPECT_EQ(Camera::main(), other);
    // The other camera keeps its main mark, so it must be passed over because its object is
    // inactive.
    other->gameObject->SetActive(false);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), cam);
    // Both cameras belonged to the scene being replaced, so from here on the test asks only the
    // static calls and leaves cam and other alone.
    engine.scenes().LoadScene("Empty");
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace vx
