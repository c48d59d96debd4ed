#pragma once

namespace vx {

/// Where the game's first window goes on a display: the wanted size, scaled down keeping its
/// shape until it fits the display's usable area (the screen without panels and docks) with room
/// for the window manager's title bar, and centred there. A display larger than the wanted size
/// gets the wanted size; the window is never scaled up.
struct WindowPlacement {
    /// Room kept above the window for the title bar a window manager adds.
    static constexpr int TITLE_BAR = 32;

    int x = 0, y = 0, width = 0, height = 0;

    static WindowPlacement Fit(int wantedWidth, int wantedHeight, int usableX, int usableY, int usableWidth,
                               int usableHeight);
};

}  // namespace vx
