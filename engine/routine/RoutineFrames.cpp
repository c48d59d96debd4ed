#include "engine/routine/RoutineFrames.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace vx {
namespace {

// Under AddressSanitizer a kept frame is poisoned past its free-list link, so that a destroyed
// routine touched again is still reported (the link stays readable for the leak checker).
#if defined(__SANITIZE_ADDRESS__)
void Poison(void* p, std::size_t n) {
    __asan_poison_memory_region(static_cast<char*>(p) + sizeof(void*), n - sizeof(void*));
}
void Unpoison(void* p, std::size_t n) {
    __asan_unpoison_memory_region(static_cast<char*>(p) + sizeof(void*), n - sizeof(void*));
}
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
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
    if (k >= CLASSES) return ::operator new(size);
    FreeFrame*& head = FreeLists()[k];
    if (FreeFrame* f = head) {
        Unpoison(f, (k + 1) * GRANULE);
        head = f->next;
        return f;
    }
    return ::operator new((k + 1) * GRANULE);
}

void RoutineFrames::Release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t k = ClassOf(size);
    if (k >= CLASSES) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = FreeLists()[k];
    FreeLists()[k] = f;
    Poison(f, (k + 1) * GRANULE);
}

}  // namespace vx
