/*
 * Works out a window's size and position by arithmetic alone: the free room gives one scale, the
 * scale the height, and the height the width.
 */
#include "engine/render/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace vx {

WindowPlacement WindowPlacement::Fit(int wantedWidth, int wantedHeight, int usableX, int usableY,
                                     int usableWidth, int usableHeight) {
    const int roomWidth = std::max(1, usableWidth);
    // At least 1, so a usable area no taller than the title bar still gives a positive scale.
    const int roomHeight = std::max(1, usableHeight - TITLE_BAR);
    // Wanted 540x960 in a usable 1024x752: room height 720, scale 0.75, size 405x720, placed 309
    // right and 32 down from the usable corner.
    const double scale = std::min({1.0, static_cast<double>(roomWidth) / std::max(1, wantedWidth),
                                   static_cast<double>(roomHeight) / std::max(1, wantedHeight)});
    WindowPlacement p;
    p.height = std::max(1, static_cast<int>(std::floor(wantedHeight * scale)));
    // The width follows from the height, so the shape is kept to the pixel.
    p.width = std::max(
        1, std::min(roomWidth, static_cast<int>(std::lround(static_cast<double>(p.height) * wantedWidth /
                                                            std::max(1, wantedHeight)))));
    p.x = usableX + (usableWidth - p.width) / 2;
    p.y = usableY + TITLE_BAR + (roomHeight - p.height) / 2;
    return p;
}

}  // namespace vx
