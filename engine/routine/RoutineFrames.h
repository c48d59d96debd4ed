#pragma once
#include <cstddef>

namespace vx {

/// Storage for routine (coroutine) frames. Routines start and end all through play (every
/// pickup flight, every room change); a freed frame is kept for the next routine of its size
/// class, so that once a game has warmed up starting a routine allocates nothing. Main thread
/// only, like the routines themselves. Kept frames are poisoned under AddressSanitizer, so that
/// use of a destroyed routine is still caught.
class RoutineFrames {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* frame, std::size_t size) noexcept;
};

}  // namespace vx
