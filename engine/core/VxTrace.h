/*
 * Prints a label with wall-clock microseconds to stderr, if VX_T was set at the first call.
 */
#pragma once
#include <time.h>
#include <cstdio>
#include <cstdlib>
inline void VxTrace(const char* what) {
    static bool on = std::getenv("VX_T") != nullptr;
    if (!on) return;
    timespec t; clock_gettime(CLOCK_REALTIME, &t);
    std::fprintf(stderr, "T %lld %s\n", (long long)t.tv_sec * 1000000LL + t.tv_nsec / 1000, what);
}
