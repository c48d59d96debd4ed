/*
 * Checks how reported touch and key events turn into the state that a frame sees. Each frame
 * starts with NewFrame, events come after it, and the queries then read the result. Input keeps
 * its state in static calls, so the fixture resets it on both sides of a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/Input.h"

namespace vx {
namespace {

struct Seen {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
    // Lets whole lists of touches be compared with EXPECT_EQ.
    bool operator==(const Seen&) const = default;
};

// Touches are read in index order, so the expected lists below also fix the order in which fingers
// appear.
std::vector<Seen> Touches() {
    std::vector<Seen> out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        out.push_back({t.fingerId, t.phase, t.position});
    }
    return out;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, TouchPhasesFollowPressMoveAndRelease) {
    using P = TouchPhase;
    struct Frame {
        std::function<void()> events;  // reported after NewFrame, before the frame runs
        std::vector<Seen> expected;
    };
    // The frames form one continuous run: each starts from the touches the previous one left. A
    // finger released in one frame is reported as Ended there and is gone from the next.
    const Frame frames[] = {
        {[] {
             Input::PressTouch(0, {100, 100});
         },
         {{0, P::Began, {100, 100}}}},
        {nullptr, {{0, P::Stationary, {100, 100}}}},
        {[] {
             Input::MoveTouch(0, {120, 90});
         },
         {{0, P::Moved, {120, 90}}}},
        {[] {
             Input::PressTouch(1, {500, 500});
         },
         {{0, P::Stationary, {120, 90}}, {1, P::Began, {500, 500}}}},
        {[] {
             Input::ReleaseTouch(0, {130, 90});
         },
         {{0, P::Ended, {130, 90}}, {1, P::Stationary, {500, 500}}}},
        {nullptr, {{1, P::Stationary, {500, 500}}}},
        {[] { Input::CancelTouch(1); }, {{1, P::Canceled, {500, 500}}}},
        {nullptr, {}},
        // A click within one frame is still seen as a press, then a release.
        {[] {
             // Both events arrive in one frame, but a touch has a single phase per frame, so the
             // release waits and Ended shows one frame later.
             Input::PressTouch(0, {10, 20});
             Input::ReleaseTouch(0, {10, 20});
         },
         {{0, P::Began, {10, 20}}}},
        {nullptr, {{0, P::Ended, {10, 20}}}},
        {nullptr, {}},
        // Lifted and pressed again within one frame: the new press shows in the next frame.
        {[] {
             Input::PressTouch(0, {1, 1});
         },
         {{0, P::Began, {1, 1}}}},
        {[] {
             Input::ReleaseTouch(0, {1, 1});
             Input::PressTouch(0, {300, 300});
         },
         {{0, P::Ended, {1, 1}}}},
        {nullptr, {{0, P::Began, {300, 300}}}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        Input::NewFrame();
        // Frames without events hold an empty function, and calling that would throw.
        if (f.events) f.events();
        EXPECT_EQ(Touches(), f.expected) << "frame " << n;
        ++n;
    }
}

TEST_F(InputTest, DeltaPositionIsTheMovementWithinTheFrame) {
    Input::NewFrame();
    Input::PressTouch(0, {100, 100});
    // Movement is measured from where the finger stood when the frame began, here (100, 100).
    Input::NewFrame();
    Input::MoveTouch(0, {110, 100});
    Input::MoveTouch(0, {130, 80});
    // The two moves add up: from (100, 100) to (130, 80) is (30, -20), not just the last move's
    // (20, -20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, -20}));
    Input::NewFrame();
    // The finger is still down but has not moved since NewFrame, so the delta falls back to zero.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1) << "out of range";
}

TEST_F(InputTest, KeyUpIsTrueOnlyInTheFrameOfRelease) {
    Input::NewFrame();
    Input::PressKey(Key::Escape);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    Input::NewFrame();
    Input::PressKey(Key::Escape);  // a key repeat
    // The key never went up in between, so a second press is no new key down, though the key still
    // reads as held.
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::NewFrame();
    Input::ReleaseKey(Key::Escape);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    // A release is reported for its own key only.
    EXPECT_FALSE(Input::GetKeyUp(Key::Return));
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

}  // namespace
}  // namespace vx
