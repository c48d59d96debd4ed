// The libFuzzer entry point of one fuzz target, chosen when the program is built
// (VANTRIX_FUZZ_TARGET, the target's name as a string).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const vx::fuzz::Target* target = [] {
        const vx::fuzz::Target* t = vx::fuzz::FindTarget(VANTRIX_FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "no fuzz target named %s\n", VANTRIX_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    vx::fuzz::Run(*target, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
