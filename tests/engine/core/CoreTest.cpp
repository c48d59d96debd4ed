#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"

namespace vx {
namespace {

TEST(RoundToIntTest, HalvesGoToEven) {
    struct Case {
        double in;
        int out;
    } cases[] = {{0.5, 0},     {1.5, 2},     {2.5, 2},     {12.5, 12},  {13.5, 14},     {-2.5, -2},
                 {750.5, 750}, {751.5, 752}, {301.5, 302}, {2.4999, 2}, {1e20, INT_MIN}};
    for (auto c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

TEST(RandomTest, IntegerDrawsExcludeUpperBoundAndEmptyRangeGivesLower) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(Random::Range(3, 6));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(9, 2), 9);
}

TEST(RandomTest, FloatDrawsStayInsideBothBoundsAndSeedRepeats) {
    Random::InitState(42);
    float first[5];
    for (float& f : first) {
        f = Random::Range(0.8f, 1.2f);
        EXPECT_GE(f, 0.8f);
        EXPECT_LE(f, 1.2f);
    }
    Random::InitState(42);
    for (float f : first) EXPECT_EQ(Random::Range(0.8f, 1.2f), f);
}

TEST(MathTest, RotateTowardsIsCappedAndLookRotationFacesTarget) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30, 0.05);
    Vector3 f = Quaternion::LookRotation({1, 0, 0}) * Vector3::Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    Vector3 e = Quaternion::Euler(0, 180, 0).EulerAngles();
    EXPECT_NEAR(e.y, 180, 0.01);
}

}  // namespace
}  // namespace vx
