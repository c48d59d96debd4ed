#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/WindowPlacement.h"

namespace vx {
namespace {

// The first 540 x 960 window on displays of several sizes: always inside the usable area with
// room for a title bar, the 9:16 shape kept, never larger than asked for.
TEST(WindowPlacementTest, TheFirstWindowFitsTheUsableAreaKeepingItsShape) {
    struct Case {
        int x, y, width, height;  // the usable area
        int expectedHeight;
    };
    const Case cases[] = {
        {0, 0, 1366, 768, 768 - WindowPlacement::TITLE_BAR},  // the laptop whose window sat at y = -96
        {0, 27, 1920, 1053, 960},                             // a top panel: room enough, size kept
        {0, 0, 3840, 2160, 960},                              // never scaled up
        {1920, 0, 1280, 1024, 960},                           // a second monitor to the right
        {0, 0, 640, 480, 480 - WindowPlacement::TITLE_BAR},
        {0, 0, 300, 1200, 533},  // a narrow display: the width decides
    };
    for (const Case& c : cases) {
        const WindowPlacement p = WindowPlacement::Fit(540, 960, c.x, c.y, c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(p.height, c.expectedHeight, 1);
        EXPECT_NEAR(p.width * 16, p.height * 9, 16) << p.width << "x" << p.height;
        EXPECT_GE(p.x, c.x);
        EXPECT_LE(p.x + p.width, c.x + c.width);
        EXPECT_GE(p.y - WindowPlacement::TITLE_BAR, c.y);
        EXPECT_LE(p.y + p.height, c.y + c.height);
        EXPECT_LE(std::abs((p.x - c.x) - (c.x + c.width - p.x - p.width)), 1) << "centred across";
    }
}

}  // namespace
}  // namespace vx
