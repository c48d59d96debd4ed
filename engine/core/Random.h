#pragma once
#include <cstdint>
#include <random>

namespace vx {

/// The current session's random generator (each session has its own). Integer draws exclude the upper bound
/// (and give the lower bound when the range is empty); float draws include both bounds; Value() is in [0, 1].
class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static uint32_t Seed();

private:
    static std::mt19937& Engine();
};

}  // namespace vx
