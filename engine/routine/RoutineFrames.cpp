#include "engine/routine/RoutineFrames.h"

#include <array>
#include <new>

namespace vx {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif

// Frames are kept in size classes of 64 bytes up to 4 KB; bigger ones come and go as they are.
constexpr std::size_t GRANULE = 64;
constexpr std::size_t CLASSES = 64;

struct FreeFrame {
    FreeFrame* next;
};

std::array<FreeFrame*, CLASSES>& FreeLists() {
    static std::array<FreeFrame*, CLASSES> lists{};
    return lists;
}

// Size class of a frame of `size` bytes, or CLASSES when it is too big to keep.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / GRANULE;
}

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (!POOLED || k >= CLASSES) return ::operator new(size);
    FreeFrame*& head = FreeLists()[k];
    if (FreeFrame* f = head) {
        head = f->next;
        return f;
    }
    return ::operator new((k + 1) * GRANULE);
}

void RoutineFrames::Release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t k = ClassOf(size);
    if (!POOLED || k >= CLASSES) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = FreeLists()[k];
    FreeLists()[k] = f;
}

}  // namespace vx
