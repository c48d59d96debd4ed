#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/scene/Transform.h"

namespace vx {
namespace {

// World placement of a child under a root placed in different ways; a root at the origin,
// unturned and unscaled takes a shortcut, every other one the full arithmetic.
struct RootCase {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Vector3 childWorld;  // of a child at local (1, 2, 3)
};

void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name;
}

class TransformRootTest : public ::testing::TestWithParam<RootCase> {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_P(TransformRootTest, ChildWorldPlacementFollowsTheRoot) {
    const RootCase& c = GetParam();
    Session session;
    Engine& engine = session.engine();
    Transform* root = nullptr;
    Transform* child = nullptr;
    engine.scenes().Register("S", [&](Scene& s) {
        root = s.CreateObject("Root")->transform;
        child = s.CreateObject("Child", root)->transform;
    });
    engine.scenes().LoadScene("S");
    engine.RunFrame(1.0 / 60.0);
    ASSERT_NE(child, nullptr);
    root->SetLocalPosition(c.position);
    root->SetLocalRotation(c.rotation);
    root->SetLocalScale(c.scale);
    child->SetLocalPosition({1, 2, 3});
    child->SetLocalRotation(Quaternion::Euler(0, 30, 0));

    ExpectNear(child->position(), c.childWorld);
    const Quaternion world = child->rotation();
    const Quaternion expected = (c.rotation * Quaternion::Euler(0, 30, 0)).Normalized();
    EXPECT_NEAR(std::fabs(Quaternion::Dot(world, expected)), 1.0f, 1e-5f);

    // Writing a world placement and reading it back gives it again.
    child->SetPosition({-4, 5, 7});
    ExpectNear(child->position(), {-4, 5, 7});
    const Quaternion turned = Quaternion::Euler(10, -70, 5);
    child->SetRotation(turned);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(child->rotation(), turned)), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Roots, TransformRootTest,
    ::testing::Values(RootCase{"Plain", {}, Quaternion::Identity(), Vector3::One(), {1, 2, 3}},
                      RootCase{"Moved", {10, 0, -1}, Quaternion::Identity(), Vector3::One(), {11, 2, 2}},
                      RootCase{"Scaled", {}, Quaternion::Identity(), {2, 2, 2}, {2, 4, 6}},
                      // A quarter turn about y takes +x to -z and +z to +x.
                      RootCase{"Turned", {}, Quaternion::Euler(0, 90, 0), Vector3::One(), {3, 2, -1}}),
    [](const ::testing::TestParamInfo<RootCase>& p) { return std::string(p.param.name); });

// A child under a root at the origin, unturned and unscaled, reads its world placement straight
// from its local one. Whatever makes the root something else (a write of its placement, local or
// world, a parent of its own) must end that at once, and whatever makes it plain again must bring
// it back: a stale answer puts every unit in the wrong place.
TEST(TransformTest, ThePlainRootShortcutFollowsEveryChangeOfTheRoot) {
    Session session;
    Engine& engine = session.engine();
    Scene* scene = nullptr;
    Transform* holder = nullptr;
    Transform* root = nullptr;
    Transform* child = nullptr;
    engine.scenes().Register("S", [&](Scene& s) {
        scene = &s;
        holder = s.CreateObject("Holder")->transform;
        root = s.CreateObject("Root")->transform;
        child = s.CreateObject("Child", root)->transform;
    });
    engine.scenes().LoadScene("S");
    engine.RunFrame(1.0 / 60.0);
    ASSERT_NE(child, nullptr);
    child->SetLocalPosition({1, 2, 3});
    const Vector3 local{1, 2, 3};
    EXPECT_TRUE(root->IsPlainRoot());
    EXPECT_EQ(child->position(), local);

    root->SetLocalPosition({10, 0, 0});
    ExpectNear(child->position(), {11, 2, 3});
    root->SetLocalPosition({-0.0f, 0, 0});  // a negative zero is still the origin
    EXPECT_TRUE(root->IsPlainRoot());
    EXPECT_EQ(child->position(), local);

    root->SetRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(child->position(), {3, 2, -1});
    root->SetLocalRotation(Quaternion::Identity());
    EXPECT_EQ(child->position(), local);

    root->SetLocalScale({2, 2, 2});
    ExpectNear(child->position(), {2, 4, 6});
    root->SetLocalScale(Vector3::One());
    root->SetPosition({0, 5, 0});
    ExpectNear(child->position(), {1, 7, 3});
    root->SetPosition({});
    EXPECT_EQ(child->position(), local);

    // Under a moved holder the root is no root any more, though its own placement is plain.
    holder->SetLocalPosition({0, 0, 100});
    root->SetParent(holder, false);
    EXPECT_FALSE(root->IsPlainRoot());
    ExpectNear(child->position(), {1, 2, 103});
    child->SetPosition({0, 0, 0});
    ExpectNear(child->localPosition(), {0, 0, -100});
    child->SetLocalPosition(local);
    // Back at the scene root, by parenting or because its holder is gone, it is plain again.
    root->SetParent(nullptr, false);
    EXPECT_EQ(child->position(), local);
    root->SetParent(holder, false);
    scene->Take(holder->gameObject).reset();
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(root->IsPlainRoot());
    EXPECT_EQ(child->position(), local);
}

}  // namespace
}  // namespace vx
