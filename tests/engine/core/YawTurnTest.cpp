#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/YawTurn.h"

namespace vx {
namespace {

Quaternion Heading(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::Up());
}

// The angle between two turns about the vertical, in degrees, also when they are very close
// (Quaternion::Angle reads anything under about 0.2 degrees as 0).
double YawAngle(Quaternion a, Quaternion b) {
    const double across = std::fabs(double(a.w) * b.y - double(a.y) * b.w);
    const double along = std::fabs(double(a.w) * b.w + double(a.y) * b.y);
    return 2 * std::atan2(across, along) * 180 / 3.14159265358979323846;
}

// The same rotation (a quaternion and its negation are one).
void ExpectSameTurn(Quaternion a, Quaternion b, float tolerance) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") against (" << b.x << ", " << b.y
        << ", " << b.z << ", " << b.w << ")";
}

// The turn without trigonometry must be the general one (LookRotation, then RotateTowards) up to
// rounding, whichever side the target is on, whatever sign the start has and however far the step
// goes, and must end exactly on the heading when the step reaches it.
TEST(YawTurnTest, TurnsAsTheGeneralFormDoes) {
    struct Case {
        float from;        // heading, degrees
        bool negated;      // the start's quaternion with the other sign
        float way;         // heading of the way to face, degrees
        float maxDegrees;  // the step's largest turn
    };
    std::vector<Case> cases = {
        {0, false, 90, 1.5f},     {0, false, -90, 1.5f}, {170, false, -170, 1.5f},  // across the back
        {10, true, 40, 1.5f},     {-120, true, 100, 7},  {0, false, 0.5f, 1.5f},    // within the step
        {30, false, 31, 1.5f},    {0, false, 90, 200},   {45, false, -45, 360},     // a step over a half turn
        {0, false, 179.9f, 1.5f},
    };
    std::mt19937 rng(18);
    std::uniform_real_distribution<float> heading(-180, 180), step(0.01f, 20);
    for (int i = 0; i < 2000; ++i) cases.push_back({heading(rng), (i & 1) != 0, heading(rng), step(rng)});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << (c.negated ? " negated" : "") << " way "
                                          << c.way << " step " << c.maxDegrees);
        Quaternion from = Heading(c.from);
        if (c.negated) from = {-from.x, -from.y, -from.z, -from.w};
        const float wayX = std::sin(c.way * DEG2RAD), wayZ = std::cos(c.way * DEG2RAD);
        YawTurn::Rate rate;
        const Quaternion turned = YawTurn::Toward(from, wayX, wayZ, c.maxDegrees, rate);
        EXPECT_TRUE(YawTurn::AboutUp(turned));
        EXPECT_NEAR(turned.y * turned.y + turned.w * turned.w, 1.0f, 1e-6f);
        const Quaternion look = Quaternion::LookRotation({wayX, 0, wayZ}, Vector3::Up());
        ExpectSameTurn(turned, Quaternion::RotateTowards(from, look, c.maxDegrees), 2e-6f);
        const double apart = YawAngle(from, look);
        EXPECT_NEAR(YawAngle(from, turned), std::min<double>(apart, c.maxDegrees), 1e-3);
        // Reached: on the heading, with the sign on the start's side.
        if (apart < c.maxDegrees) {
            ExpectSameTurn(turned, look, 1e-6f);
            EXPECT_GE(Quaternion::Dot(from, turned), 0);
        }
    }
}

// Straight back has no shorter way round: the turn still takes a full step, and facing straight
// back is a half turn about +y as LookRotation has it.
TEST(YawTurnTest, StraightBackTakesAFullStepAndEndsOnTheHalfTurn) {
    YawTurn::Rate rate;
    const Quaternion step = YawTurn::Toward(Quaternion::Identity(), 0, -1, 30, rate);
    EXPECT_NEAR(YawAngle(Quaternion::Identity(), step), 30, 1e-3);
    const Quaternion back = YawTurn::Toward(Quaternion::Identity(), 0, -1, 180, rate);
    ExpectSameTurn(back, Quaternion::LookRotation({0, 0, -1}), 1e-6f);
}

// The half step's sine and cosine are kept between calls: a new step size must not turn by the
// old one.
TEST(YawTurnTest, AKeptRateFollowsTheStep) {
    YawTurn::Rate rate;
    const Quaternion from = Quaternion::Identity();
    for (float step : {10.0f, 40.0f, 40.0f, 5.0f}) {
        const Quaternion turned = YawTurn::Toward(from, 1, 0, step, rate);
        EXPECT_NEAR(YawAngle(from, turned), step, 1e-3) << "step " << step;
    }
}

}  // namespace
}  // namespace vx
