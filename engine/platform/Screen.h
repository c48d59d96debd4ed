#pragma once

namespace vx {

/// The size of the game's screen in pixels (the window, or the headless frame).
struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
};

}  // namespace vx
