#include "engine/core/Random.h"

#include "engine/core/SessionLocals.h"

namespace vx {
namespace {
// One session's generator; a new session starts from the generator's default seed.
struct RandomState {
    uint32_t seed = 5489u;
    std::mt19937 engine{5489u};
};
RandomState& State() {
    return SessionLocals::Current().Get<RandomState>();
}
}  // namespace

std::mt19937& Random::Engine() {
    return State().engine;
}

void Random::InitState(uint32_t seed) {
    RandomState& state = State();
    state.seed = seed;
    state.engine.seed(seed);
}

uint32_t Random::Seed() {
    return State().seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Unbiased draw by rejection, so results do not depend on the library's distributions.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = Engine()();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    uint32_t bits = Engine()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace vx
