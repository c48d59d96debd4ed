#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <vector>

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

// Turning about the vertical axis takes a shorter way through LookRotation; fights depend on
// every bit of the result (the golden session), so it must be the general form's to the bit,
// signed zeros included, over every heading, length and the odd cases.
TEST(MathTest, LookRotationAboutTheVerticalIsTheGeneralFormToTheBit) {
    auto same = [](Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::vector<Vector3> forwards;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Axis-aligned and odd headings, negative zeros, tiny, huge and broken lengths.
    for (float x : {0.0f, -0.0f, 1.0f, -1.0f, 1e-6f, -3e-6f, 2e-5f, 1e20f, 3e38f, inf, nan}) {
        for (float z : {0.0f, -0.0f, 1.0f, -1.0f, 1e-6f, -2e-5f, 5e-3f, -1e20f, inf, nan}) {
            for (float y : {0.0f, -0.0f}) forwards.push_back({x, y, z});
        }
    }
    std::mt19937 rng(18);
    std::uniform_real_distribution<float> angle(-PI, PI);
    std::uniform_real_distribution<float> exponent(-8, 8);
    for (int i = 0; i < 200000; ++i) {
        const float a = angle(rng), len = std::pow(10.0f, exponent(rng));
        forwards.push_back({std::sin(a) * len, (i & 1) ? 0.0f : -0.0f, std::cos(a) * len});
    }
    // Near a half turn, where the general form changes branches.
    for (int i = 0; i < 20000; ++i) {
        const float a = PI + (angle(rng) / PI) * 0.05f;
        forwards.push_back({std::sin(a), 0, std::cos(a)});
        forwards.push_back({std::nextafter(std::sin(a), 0.0f), 0, std::cos(a)});
    }
    long long mismatches = 0;
    for (const Vector3& f : forwards) {
        for (const Vector3 up : {Vector3{0, 1, 0}, Vector3{-0.0f, 1, 0}, Vector3{0, 1, -0.0f}}) {
            const Quaternion fast = Quaternion::LookRotation(f, up);
            const Quaternion general = Quaternion::LookRotationAnyAxis(f, up);
            const bool nanBoth = std::isnan(fast.w) && std::isnan(general.w);
            if (!same(fast, general) && !nanBoth && ++mismatches <= 5) {
                ADD_FAILURE() << "forward (" << f.x << ", " << f.y << ", " << f.z << ") up.x " << up.x
                              << ": (" << fast.x << ", " << fast.y << ", " << fast.z << ", " << fast.w
                              << ") against (" << general.x << ", " << general.y << ", " << general.z << ", "
                              << general.w << ")";
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // A forward off the floor plane or a tilted up is left to the general form.
    EXPECT_TRUE(same(Quaternion::LookRotation({1, 0.5f, 1}), Quaternion::LookRotationAnyAxis({1, 0.5f, 1})));
    EXPECT_TRUE(same(Quaternion::LookRotation({1, 0, 1}, {0.1f, 1, 0}),
                     Quaternion::LookRotationAnyAxis({1, 0, 1}, {0.1f, 1, 0})));
}

}  // namespace
}  // namespace vx
