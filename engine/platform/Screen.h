#pragma once
#include "engine/core/SessionLocals.h"

namespace vx {

/// The size of the current session's screen in pixels (the window, or the headless frame).
struct Screen {
    static int& width() { return Size().width; }
    static int& height() { return Size().height; }

private:
    struct ScreenSize {
        int width = 1080;
        int height = 1920;
    };
    static ScreenSize& Size() { return SessionLocals::Current().Get<ScreenSize>(); }
};

}  // namespace vx
