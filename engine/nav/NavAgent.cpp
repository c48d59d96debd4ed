#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/SessionLocals.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace vx {
namespace {
// Closer than this to the stopping point counts as arrived.
constexpr float ARRIVE_EPSILON = 1e-3f;
// Below this speed an agent keeps its heading instead of turning toward jitter.
constexpr float MIN_TURN_SPEED = 0.05f;
constexpr size_t RESERVED_AGENTS = 64;

// One session's agents and the working state of their steps, one array per field, indexed as
// the list. Kept between steps, so that a step allocates nothing once the crowd has been this
// large.
struct Crowd {
    std::vector<NavAgent*> list;
    // Fixed step already simulated; -1 when none.
    long long lastStep = -1;
    uint64_t changes = 0;        // agents enabled or disabled so far
    NavAgent* driver = nullptr;  // the agent whose FixedUpdate moved the crowd last; the others idle

    // What steering reads: each agent's floor position, destination, stopping distance,
    // acceleration, top speed and velocity, and whether it heads for its destination (all ones)
    // or not (zero). Padded with standing agents to whole groups of four, which are steered
    // together.
    std::vector<float> px, pz, tx, tz, stop, accel, top, ovx, ovz;
    std::vector<uint32_t> heads;
    // The step's outcome so far, steered, then pushed: floor positions and velocities, x and z of
    // each agent side by side (the push works on both at once).
    std::vector<float> xz, vxz, radius;
    std::vector<float> moved;     // how far the pushes of a pass moved each agent (AddUpPushes)
    std::vector<float> bx, bz;    // positions the near list was made from
    std::vector<float> su, sv;    // the sweep axes' values in sweep order
    std::vector<uint32_t> order;  // agent indices along the sweep axis, kept from list to list
    std::vector<uint64_t> near;   // row i: bit j set when j > i is within reach
    size_t words = 0;             // 64-bit words per row
    // The near list, as the push pass walks it: in groups of four pairs that share no
    // agent, so that the four are pushed at once. Every agent's pairs keep their order from group
    // to group, so each pair is pushed from what the pairs before it in push order left, as if
    // one pair went after the other. Lanes left over push nothing, on a spare agent (`spare`).
    struct PushGroup {
        uint32_t i[4], j[4];             // the agents, as byte offsets into xz and vxz
        float minDist[4], minDistSq[4];  // the sum of the two radii, and its square; 0 when unused
    };
    std::vector<PushGroup> groups;  // the first groupCount of them; room kept for more
    size_t groupCount = 0;
    std::vector<float> halves;        // each lane's push in the last pass, group by group
    float mostPairs = 0;              // the most pairs any agent has in the list
    std::vector<uint8_t> groupFill;   // while the groups are made: lanes taken in each
    std::vector<uint8_t> groupKind;   // while the groups are made: 0 for close pairs, 1 apart
    std::vector<uint32_t> lastGroup;  // per agent while the groups are made: its latest group + 1
    std::vector<uint32_t> pairsOf;    // per agent while the groups are made: its pairs
    std::vector<float> listRadius;    // the radii the groups were made with
    uint32_t spare = 0;               // the agent slot of the lanes left over, past the padding
    YawTurn::Rate turnRate;           // the agents' largest turn in a step, kept from step to step
    float listReach = 0;
    uint64_t listChanges = 0;  // `changes` when the list was made
    bool listValid = false;
    size_t count = 0;  // agents the arrays are laid out for

    Crowd() {
        list.reserve(RESERVED_AGENTS);
        groups.resize(RESERVED_AGENTS * 8);
        groupFill.resize(RESERVED_AGENTS * 8);
        groupKind.resize(RESERVED_AGENTS * 8);
        halves.reserve(RESERVED_AGENTS * 8 * 4);
        Resize(RESERVED_AGENTS);  // room for a usual crowd: steps allocate nothing
    }
    void Resize(size_t n) {
        if (count == n) return;
        count = n;
        const size_t lanes = (n + 3) / 4 * 4;
        for (auto* v : {&px, &pz, &tx, &tz, &stop, &accel, &top, &ovx, &ovz, &radius, &bx, &bz, &listRadius})
            v->assign(lanes, 0.0f);
        su.assign(n + 4, 0.0f);  // the sweep reads four past the last agent
        sv.assign(n + 4, 0.0f);
        // One agent slot more: the spare one that unused push lanes work on.
        spare = static_cast<uint32_t>(lanes);
        moved.assign(lanes + 1, 0.0f);
        xz.assign(2 * (lanes + 1), 0.0f);
        vxz.assign(2 * (lanes + 1), 0.0f);
        lastGroup.assign(n, 0);
        pairsOf.assign(n, 0);
        heads.assign(lanes, 0);
        words = (n + 63) / 64;
        near.resize(n * words);
        order.resize(n);
        for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
        listValid = false;
    }
};

Crowd& Agents() {
    return SessionLocals::Current().Get<Crowd>();
}

std::vector<NavAgent*>& Registry() {
    return Agents().list;
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void NavAgent::LeaveCrowd() {
    Crowd& agents = Agents();
    auto it = std::find(agents.list.begin(), agents.list.end(), this);
    if (it != agents.list.end()) {
        agents.list.erase(it);
        ++agents.changes;
    }
    // Forgotten with the last agent, so that a scene reloaded in the same session never mistakes
    // a step for one already done.
    if (agents.list.empty()) agents.lastStep = -1;
    if (agents.driver == this) {
        // The others idled because this one moved them: all are called again, and the first of
        // them in the fixed-step order moves the crowd from the next step on.
        agents.driver = nullptr;
        for (NavAgent* a : agents.list) a->SetFixedUpdateIdle(false);
    }
}

NavAgent::~NavAgent() {
    LeaveCrowd();
}

const std::vector<NavAgent*>& NavAgent::ActiveAgents() {
    return Registry();
}

void NavAgent::SetDestination(Vector3 target) {
    destination_ = target;
    hasDestination_ = true;
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    return Flat(destination_ - transform->position()).Magnitude();
}

void NavAgent::OnEnable() {
    SetFixedUpdateIdle(false);
    Crowd& agents = Agents();
    if (std::find(agents.list.begin(), agents.list.end(), this) != agents.list.end()) return;
    agents.list.push_back(this);
    ++agents.changes;
}

void NavAgent::OnDisable() {
    velocity_ = Vector3::Zero();
    LeaveCrowd();
}

void NavAgent::FixedUpdate() {
    // The first agent called in a step moves them all. Each of the others, finding the step done
    // by that one, leaves the FixedUpdate list until that one leaves the crowd, so a step calls
    // one agent, not every one.
    TimeState& clock = Time::Now();
    Crowd& agents = Agents();
    if (agents.lastStep == clock.fixedStepCount) {
        if (agents.driver != nullptr && agents.driver != this) SetFixedUpdateIdle(true);
        return;
    }
    agents.lastStep = clock.fixedStepCount;
    agents.driver = this;
    StepAll(clock.fixedDeltaTime);
}

[[gnu::always_inline]] inline void NavAgent::Face(float dt, float currentSpeed, YawTurn::Rate& rate) {
    const Quaternion from = transform->rotation();
    const float maxDegrees = angularSpeed * dt;
    if (!(from.x == 0 && from.z == 0 && maxDegrees > 0 && currentSpeed < INFINITY)) {
        // Tilted, or no turn to make: the general way.
        const Quaternion target = Quaternion::LookRotation(velocity_);
        transform->SetRotation(Quaternion::RotateTowards(from, target, maxDegrees));
        return;
    }
    // A turn about the vertical axis only, toward the way it goes, with the sine and cosine of
    // the step's largest turn worked out once for the step.
    transform->SetRotation(
        YawTurn::Toward(from, velocity_.x / currentSpeed, velocity_.z / currentSpeed, maxDegrees, rate));
}

namespace {

// Only pairs this much closer than the sum of their radii plus this are looked at in the push
// pass: no agent may be pushed half of it in one pass (checked).
constexpr float PUSH_MARGIN = 0.15f;
// The near-pair list reaches this much farther, so that it holds for several steps: until the
// agents have moved, since it was made, half of what it has to spare.
constexpr float LIST_SKIN = 0.5f;
// Pairs of the list closer than the sum of their radii plus this when it is made are grouped
// apart from the others, which mostly stay apart for the list's life.
constexpr float CLOSE_MARGIN = 0.05f;
// Rounding in the distances: what the checks leave to spare.
constexpr float SLACK = 1e-3f;

// The push pass's view of the crowd's arrays.
struct Lanes {
    float* xz;
    float* vxz;
    const float* radius;
    explicit Lanes(Crowd& c) : xz(c.xz.data()), vxz(c.vxz.data()), radius(c.radius.data()) {}
};

// Pushes agents i and j apart, each by half their overlap, and drops the part of their velocity
// that drives into the other, so a crowd at one point settles instead of shoving forever.
// The arithmetic is the floor-plane form of the vector one (y is 0 throughout), to the bit; where
// the processor can, x and z are worked on side by side, each the same as on its own (a sum of
// the two is still x's term plus z's). Returns how far each was pushed (0 when they are apart).
[[gnu::always_inline]] inline float PushPair(const Lanes& c, size_t i, size_t j) {
    const float minDist = c.radius[i] + c.radius[j];
#if defined(__SSE2__)
    float* pi = c.xz + 2 * i;
    float* pj = c.xz + 2 * j;
    auto load = [](const float* p) {
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    };
    auto store = [](float* p, __m128 v) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
    };
    // x's term plus z's, in the low lane.
    auto sum = [](__m128 v) { return _mm_add_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))); };
    const __m128 a = load(pi), b = load(pj);
    const __m128 d = _mm_sub_ps(b, a);
    const float distSq = _mm_cvtss_f32(sum(_mm_mul_ps(d, d)));
    if (distSq >= minDist * minDist) return 0;
    const float dist = _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(distSq)));
    // Agents on the very same spot split along x, the later one to +x.
    const __m128 dir = dist > 1e-6f ? _mm_div_ps(d, _mm_set1_ps(dist)) : _mm_set_ps(0, 0, 0, 1);
    const float half = (minDist - dist) * 0.5f;
    const __m128 push = _mm_mul_ps(dir, _mm_set1_ps(half));
    store(pi, _mm_sub_ps(a, push));
    store(pj, _mm_add_ps(b, push));
    float* vi = c.vxz + 2 * i;
    float* vj = c.vxz + 2 * j;
    const __m128 va = load(vi);
    const float intoB = _mm_cvtss_f32(sum(_mm_mul_ps(va, dir)));
    if (intoB > 0) store(vi, _mm_sub_ps(va, _mm_mul_ps(dir, _mm_set1_ps(intoB))));
    const __m128 vb = load(vj);
    const float intoA = -_mm_cvtss_f32(sum(_mm_mul_ps(vb, dir)));
    if (intoA > 0) store(vj, _mm_add_ps(vb, _mm_mul_ps(dir, _mm_set1_ps(intoA))));
    return half;
#else
    float* __restrict p = c.xz;
    float* __restrict v = c.vxz;
    const float dx = p[2 * j] - p[2 * i], dz = p[2 * j + 1] - p[2 * i + 1];
    const float distSq = dx * dx + dz * dz;
    if (distSq >= minDist * minDist) return 0;
    const float dist = std::sqrt(distSq);
    // Agents on the very same spot split along x, the later one to +x.
    float dirX = 1, dirZ = 0;
    if (dist > 1e-6f) {
        dirX = dx / dist;
        dirZ = dz / dist;
    }
    const float half = (minDist - dist) * 0.5f;
    const float pushX = dirX * half, pushZ = dirZ * half;
    p[2 * i] = p[2 * i] - pushX;
    p[2 * i + 1] = p[2 * i + 1] - pushZ;
    p[2 * j] = p[2 * j] + pushX;
    p[2 * j + 1] = p[2 * j + 1] + pushZ;
    const float intoB = v[2 * i] * dirX + v[2 * i + 1] * dirZ;
    if (intoB > 0) {
        v[2 * i] = v[2 * i] - dirX * intoB;
        v[2 * i + 1] = v[2 * i + 1] - dirZ * intoB;
    }
    const float intoA = -(v[2 * j] * dirX + v[2 * j + 1] * dirZ);
    if (intoA > 0) {
        v[2 * j] = v[2 * j] + dirX * intoA;
        v[2 * j + 1] = v[2 * j + 1] + dirZ * intoA;
    }
    return half;
#endif
}

// Pushes the near list's pairs, group by group: what pushing them one by one in push order gives,
// to the bit. Where the processor can, the four pairs of a group are worked on at once, each
// lane the same operations as PushPair's; the four share no agent, so none reads what another
// writes. Each pair's push (half the overlap, +0 for none) goes to `halves`, in group order, for
// AddUpPushes; returns the largest.
float PushGroups(Crowd& c) {
    float* const halves = c.halves.data();
#if defined(__SSE2__)
    char* const xz = reinterpret_cast<char*>(c.xz.data());
    char* const vxz = reinterpret_cast<char*>(c.vxz.data());
    // The (x, z) of four agents, as four x's and four z's, and back.
    auto gather = [](const char* base, size_t a0, size_t a1, size_t a2, size_t a3, __m128& x, __m128& z) {
        const __m128 lo =
            _mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + a0))),
                         reinterpret_cast<const __m64*>(base + a1));
        const __m128 hi =
            _mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + a2))),
                         reinterpret_cast<const __m64*>(base + a3));
        x = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
        z = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
    };
    auto scatter = [](char* base, size_t a0, size_t a1, size_t a2, size_t a3, __m128 x, __m128 z) {
        const __m128 lo = _mm_unpacklo_ps(x, z), hi = _mm_unpackhi_ps(x, z);
        _mm_storel_pi(reinterpret_cast<__m64*>(base + a0), lo);
        _mm_storeh_pi(reinterpret_cast<__m64*>(base + a1), lo);
        _mm_storel_pi(reinterpret_cast<__m64*>(base + a2), hi);
        _mm_storeh_pi(reinterpret_cast<__m64*>(base + a3), hi);
    };
    const __m128 tiny = _mm_set1_ps(1e-6f), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    const __m128 halfOf = _mm_set1_ps(0.5f);
    __m128 largest = zero;
    float* halvesOut = halves;
    for (const Crowd::PushGroup& g : std::span(c.groups.data(), c.groupCount)) {
        // Read once: the stores below may alias anything, as far as the compiler knows.
        const size_t i0 = g.i[0], i1 = g.i[1], i2 = g.i[2], i3 = g.i[3];
        const size_t j0 = g.j[0], j1 = g.j[1], j2 = g.j[2], j3 = g.j[3];
        __m128 ax, az, bx, bz;
        gather(xz, i0, i1, i2, i3, ax, az);
        gather(xz, j0, j1, j2, j3, bx, bz);
        const __m128 dx = _mm_sub_ps(bx, ax), dz = _mm_sub_ps(bz, az);
        const __m128 distSq = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
        // Not "at least the sum of the radii apart", as PushPair asks it (NaN included).
        const __m128 overlaps = _mm_cmpnge_ps(distSq, _mm_loadu_ps(g.minDistSq));
        if (_mm_movemask_ps(overlaps) == 0) {
            _mm_storeu_ps(halvesOut, zero);
            halvesOut += 4;
            continue;
        }
        const __m128 minDist = _mm_loadu_ps(g.minDist);
        const __m128 dist = _mm_sqrt_ps(distSq);
        // Agents on the very same spot split along x, the later one to +x.
        const __m128 apart = _mm_cmpgt_ps(dist, tiny);
        const __m128 dirX = _mm_or_ps(_mm_and_ps(apart, _mm_div_ps(dx, dist)), _mm_andnot_ps(apart, one));
        const __m128 dirZ = _mm_and_ps(apart, _mm_div_ps(dz, dist));
        const __m128 half = _mm_mul_ps(_mm_sub_ps(minDist, dist), halfOf);
        // The later agent's b + dir half is worked out as b - dir (-half), the same to the bit.
        const __m128 less = _mm_xor_ps(half, _mm_set1_ps(-0.0f));
        // Where nothing is pushed the change is +0, and x - (+0) is x to the bit, -0 included.
        auto only = [](__m128 mask, __m128 v) { return _mm_and_ps(mask, v); };
        scatter(xz, i0, i1, i2, i3, _mm_sub_ps(ax, only(overlaps, _mm_mul_ps(dirX, half))),
                _mm_sub_ps(az, only(overlaps, _mm_mul_ps(dirZ, half))));
        scatter(xz, j0, j1, j2, j3, _mm_sub_ps(bx, only(overlaps, _mm_mul_ps(dirX, less))),
                _mm_sub_ps(bz, only(overlaps, _mm_mul_ps(dirZ, less))));
        const __m128 pushed = only(overlaps, half);
        _mm_storeu_ps(halvesOut, pushed);
        halvesOut += 4;
        largest = _mm_max_ps(largest, pushed);
        // Each drops the part of its velocity that drives into the other: v - dir (v . dir) for the
        // earlier one, v + dir (-(v . dir)) = v - dir (v . dir) for the later one.
        __m128 vax, vaz, vbx, vbz;
        gather(vxz, i0, i1, i2, i3, vax, vaz);
        gather(vxz, j0, j1, j2, j3, vbx, vbz);
        const __m128 intoB = _mm_add_ps(_mm_mul_ps(vax, dirX), _mm_mul_ps(vaz, dirZ));
        const __m128 slowsA = _mm_and_ps(overlaps, _mm_cmpgt_ps(intoB, zero));
        scatter(vxz, i0, i1, i2, i3, _mm_sub_ps(vax, only(slowsA, _mm_mul_ps(dirX, intoB))),
                _mm_sub_ps(vaz, only(slowsA, _mm_mul_ps(dirZ, intoB))));
        const __m128 alongB = _mm_add_ps(_mm_mul_ps(vbx, dirX), _mm_mul_ps(vbz, dirZ));
        const __m128 slowsB = _mm_and_ps(overlaps, _mm_cmplt_ps(alongB, zero));
        scatter(vxz, j0, j1, j2, j3, _mm_sub_ps(vbx, only(slowsB, _mm_mul_ps(dirX, alongB))),
                _mm_sub_ps(vbz, only(slowsB, _mm_mul_ps(dirZ, alongB))));
    }
    alignas(16) float each[4];
    _mm_store_ps(each, largest);
    return std::max(std::max(each[0], each[1]), std::max(each[2], each[3]));
#else
    const Lanes view(c);
    float largest = 0;
    float* halvesOut = halves;
    for (const Crowd::PushGroup& g : std::span(c.groups.data(), c.groupCount)) {
        for (int k = 0; k < 4; ++k) {
            float half = 0;
            if (g.i[k] != g.j[k]) half = PushPair(view, g.i[k] / 8, g.j[k] / 8);
            *halvesOut++ = half;
            largest = std::max(largest, half);
        }
    }
    return largest;
#endif
}

// How far the pushes of the last PushGroups moved each agent in all (`moved`); returns the
// farthest.
float AddUpPushes(Crowd& c, size_t n) {
    float* const moved = c.moved.data();
    std::fill(moved, moved + n + 1, 0.0f);
    const float* half = c.halves.data();
    for (const Crowd::PushGroup& g : std::span(c.groups.data(), c.groupCount)) {
        for (int k = 0; k < 4; ++k, ++half) {
            moved[g.i[k] / 8] += *half;
            moved[g.j[k] / 8] += *half;
        }
    }
    return n ? *std::max_element(moved, moved + n) : 0.0f;
}

// Steers every agent of the crowd by one step of `dt` from what was read of it (px, pz, ...):
// its new floor position goes to x and z, its velocity to vx and vz. Returns how far the two
// agents farthest from where the near list was made now are from there: no pair has come closer
// since by more than the two together.
//
// Accelerates toward the destination up to the top speed, brakes so as to halt at the stopping
// distance, and never walks past the stopping point. This is the floor-plane form of the vector
// arithmetic (Flat(destination - position), its Magnitude, MoveTowards on the velocity, the step's
// length): the squares of y it leaves out are always +0 and never change a sum, so it gives the
// very same bits. Four agents are steered at once where the processor can; each operation is the
// same, lane by lane, as the one-at-a-time form, so the bits are the same either way.
struct Shifts {
    float farthest = 0, second = 0;
    void Add(float shift) {
        second = std::max(second, std::min(farthest, shift));
        farthest = std::max(farthest, shift);
    }
};
Shifts SteerAll(Crowd& c, size_t lanes, float dt) {
#if defined(__SSE2__)
    const __m128 step = _mm_set1_ps(dt), stepSq = _mm_set1_ps(dt * dt), arrive = _mm_set1_ps(ARRIVE_EPSILON);
    const __m128 zero = _mm_setzero_ps(), two = _mm_set1_ps(2.0f), still = _mm_set1_ps(1e-7f);
    auto pick = [](__m128 mask, __m128 yes, __m128 no) {
        return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    };
    // The stores below may alias anything, as far as the compiler knows: the arrays are reached
    // through plain pointers taken once.
    const uint32_t* headsIn = c.heads.data();
    const float *pxIn = c.px.data(), *pzIn = c.pz.data(), *txIn = c.tx.data(), *tzIn = c.tz.data();
    const float *stopIn = c.stop.data(), *accelIn = c.accel.data(), *topIn = c.top.data();
    const float *vxIn = c.ovx.data(), *vzIn = c.ovz.data(), *bxIn = c.bx.data(), *bzIn = c.bz.data();
    float *xzOut = c.xz.data(), *vxzOut = c.vxz.data();
    __m128 farthest = zero, second = zero;  // the two largest squares in each lane
    for (size_t k = 0; k < lanes; k += 4) {
        const __m128 heads = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(headsIn + k)));
        const __m128 px = _mm_loadu_ps(pxIn + k), pz = _mm_loadu_ps(pzIn + k);
        const __m128 accel = _mm_loadu_ps(accelIn + k);
        const __m128 vx = _mm_loadu_ps(vxIn + k), vz = _mm_loadu_ps(vzIn + k);
        // Toward the destination, for those heading for one.
        const __m128 toX = _mm_and_ps(heads, _mm_sub_ps(_mm_loadu_ps(txIn + k), px));
        const __m128 toZ = _mm_and_ps(heads, _mm_sub_ps(_mm_loadu_ps(tzIn + k), pz));
        const __m128 dist = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(toX, toX), _mm_mul_ps(toZ, toZ)));
        const __m128 toStop = _mm_and_ps(heads, _mm_sub_ps(dist, _mm_loadu_ps(stopIn + k)));
        const __m128 going = _mm_cmpgt_ps(toStop, arrive);
        const __m128 accelerates = _mm_cmpgt_ps(accel, zero);
        // The fastest speed from which braking at `accel` still halts at the stopping point,
        // counting the step about to be taken: v·dt + v²/(2a) = d.
        const __m128 braking = _mm_mul_ps(
            accel,
            _mm_sub_ps(_mm_sqrt_ps(_mm_add_ps(stepSq, _mm_div_ps(_mm_mul_ps(two, toStop), accel))), step));
        const __m128 brake = pick(accelerates, braking, _mm_div_ps(toStop, step));
        const __m128 wanted = _mm_min_ps(brake, _mm_loadu_ps(topIn + k));  // std::min(top, brake)
        const __m128 desiredX = _mm_and_ps(going, _mm_mul_ps(_mm_div_ps(toX, dist), wanted));
        const __m128 desiredZ = _mm_and_ps(going, _mm_mul_ps(_mm_div_ps(toZ, dist), wanted));
        // Toward the desired velocity by at most accel·dt, landing on it when closer.
        const __m128 maxDelta = _mm_mul_ps(accel, step);
        const __m128 dX = _mm_sub_ps(desiredX, vx), dZ = _mm_sub_ps(desiredZ, vz);
        const __m128 change = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dX, dX), _mm_mul_ps(dZ, dZ)));
        const __m128 lands = _mm_or_ps(_mm_cmple_ps(change, maxDelta), _mm_cmplt_ps(change, still));
        const __m128 eases = _mm_andnot_ps(lands, accelerates);
        const __m128 newX =
            pick(eases, _mm_add_ps(vx, _mm_mul_ps(_mm_div_ps(dX, change), maxDelta)), desiredX);
        const __m128 newZ =
            pick(eases, _mm_add_ps(vz, _mm_mul_ps(_mm_div_ps(dZ, change), maxDelta)), desiredZ);
        __m128 stepX = _mm_mul_ps(newX, step), stepZ = _mm_mul_ps(newZ, step);
        const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(stepX, stepX), _mm_mul_ps(stepZ, stepZ)));
        // Never walk past the stopping point while heading for it.
        const __m128 past =
            _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(toStop, zero), _mm_cmpgt_ps(len, toStop)),
                       _mm_cmpgt_ps(_mm_add_ps(_mm_mul_ps(stepX, toX), _mm_mul_ps(stepZ, toZ)), zero));
        const __m128 shorten = _mm_div_ps(toStop, len);
        stepX = pick(past, _mm_mul_ps(stepX, shorten), stepX);
        stepZ = pick(past, _mm_mul_ps(stepZ, shorten), stepZ);
        const __m128 x = _mm_add_ps(px, stepX), z = _mm_add_ps(pz, stepZ);
        _mm_storeu_ps(xzOut + 2 * k, _mm_unpacklo_ps(x, z));
        _mm_storeu_ps(xzOut + 2 * k + 4, _mm_unpackhi_ps(x, z));
        _mm_storeu_ps(vxzOut + 2 * k, _mm_unpacklo_ps(newX, newZ));
        _mm_storeu_ps(vxzOut + 2 * k + 4, _mm_unpackhi_ps(newX, newZ));
        const __m128 sx = _mm_sub_ps(x, _mm_loadu_ps(bxIn + k)), sz = _mm_sub_ps(z, _mm_loadu_ps(bzIn + k));
        const __m128 shift = _mm_add_ps(_mm_mul_ps(sx, sx), _mm_mul_ps(sz, sz));
        second = _mm_max_ps(second, _mm_min_ps(farthest, shift));
        farthest = _mm_max_ps(farthest, shift);
    }
    alignas(16) float each[8];
    _mm_store_ps(each, farthest);
    _mm_store_ps(each + 4, second);
    Shifts top;
    for (const float shift : each) top.Add(shift);
    return {std::sqrt(top.farthest), std::sqrt(top.second)};
#else
    Shifts top;
    for (size_t i = 0; i < lanes; ++i) {
        float desiredX = 0, desiredZ = 0;
        float toStop = 0;  // distance left to the stopping point
        float toX = 0, toZ = 0;
        const float accel = c.accel[i];
        if (c.heads[i]) {
            toX = c.tx[i] - c.px[i];
            toZ = c.tz[i] - c.pz[i];
            const float dist = std::sqrt(toX * toX + toZ * toZ);
            toStop = dist - c.stop[i];
            if (toStop > ARRIVE_EPSILON) {
                const float brake =
                    accel > 0 ? accel * (std::sqrt(dt * dt + 2 * toStop / accel) - dt) : toStop / dt;
                const float wanted = std::min(c.top[i], brake);
                desiredX = toX / dist * wanted;
                desiredZ = toZ / dist * wanted;
            }
        }
        float newX = desiredX, newZ = desiredZ;
        if (accel > 0) {
            const float maxDelta = accel * dt;
            const float dX = desiredX - c.ovx[i], dZ = desiredZ - c.ovz[i];
            const float change = std::sqrt(dX * dX + dZ * dZ);
            if (!(change <= maxDelta || change < 1e-7f)) {
                newX = c.ovx[i] + dX / change * maxDelta;
                newZ = c.ovz[i] + dZ / change * maxDelta;
            }
        }
        float stepX = newX * dt, stepZ = newZ * dt;
        const float len = std::sqrt(stepX * stepX + stepZ * stepZ);
        if (toStop > 0 && len > toStop && stepX * toX + stepZ * toZ > 0) {
            const float k = toStop / len;
            stepX = stepX * k;
            stepZ = stepZ * k;
        }
        const float x = c.px[i] + stepX, z = c.pz[i] + stepZ;
        c.xz[2 * i] = x;
        c.xz[2 * i + 1] = z;
        c.vxz[2 * i] = newX;
        c.vxz[2 * i + 1] = newZ;
        const float sx = x - c.bx[i], sz = z - c.bz[i];
        top.Add(sx * sx + sz * sz);
    }
    return {std::sqrt(top.farthest), std::sqrt(top.second)};
#endif
}

// Makes the near list: the pairs whose centres are less than `reach` apart (and maybe a few
// more: a pair that cannot overlap changes nothing), from the positions in x and z, laid out in
// push groups. Sweeps the agents along the floor axis the crowd spreads most along, in an order
// kept from the last time so that the insertion sort has little to do; the pairs found are
// marked in a matrix, which gives them in push order (i, then j > i).
void MakeNearList(Crowd& c, size_t n, float reach) {
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        minX = std::min(minX, c.xz[2 * i]);
        maxX = std::max(maxX, c.xz[2 * i]);
        minZ = std::min(minZ, c.xz[2 * i + 1]);
        maxZ = std::max(maxZ, c.xz[2 * i + 1]);
    }
    const bool alongX = maxX - minX >= maxZ - minZ;
    // Every other value: x's, or z's.
    const float* u = c.xz.data() + (alongX ? 0 : 1);
    const float* v = c.xz.data() + (alongX ? 1 : 0);
    auto& order = c.order;
    for (size_t k = 1; k < n; ++k) {
        const uint32_t a = order[k];
        const float au = u[2 * a];
        size_t m = k;
        while (m > 0 && u[2 * order[m - 1]] > au) {
            order[m] = order[m - 1];
            --m;
        }
        order[m] = a;
    }
    // The sweep reads the values in order, without going through the index each time; past the
    // last agent, agents infinitely far along the axis end it.
    float* su = c.su.data();
    float* sv = c.sv.data();
    for (size_t k = 0; k < n; ++k) {
        su[k] = u[2 * order[k]];
        sv[k] = v[2 * order[k]];
    }
    for (size_t k = n; k < n + 4; ++k) su[k] = sv[k] = INFINITY;
    std::fill(c.near.begin(), c.near.end(), 0);
    const size_t words = c.words;
    uint64_t* near = c.near.data();
    const uint32_t* sorted = order.data();
    auto mark = [near, words, sorted](size_t k, size_t m) {
        const uint32_t a = sorted[k], b = sorted[m];
        const uint32_t lo = std::min(a, b), hi = std::max(a, b);
        near[lo * words + hi / 64] |= uint64_t{1} << (hi % 64);
    };
    const float reachSq = reach * reach;
    size_t found = 0;  // pairs marked
#if defined(__SSE2__)
    // Four agents further along at a time.
    const __m128 within = _mm_set1_ps(reach), withinSq = _mm_set1_ps(reachSq);
    for (size_t k = 0; k < n; ++k) {
        const __m128 au = _mm_set1_ps(su[k]), av = _mm_set1_ps(sv[k]);
        for (size_t m = k + 1; m < n; m += 4) {
            const __m128 du = _mm_sub_ps(_mm_loadu_ps(su + m), au);
            const __m128 dv = _mm_sub_ps(_mm_loadu_ps(sv + m), av);
            const __m128 ahead = _mm_cmplt_ps(du, within);
            const __m128 close = _mm_cmplt_ps(_mm_add_ps(_mm_mul_ps(du, du), _mm_mul_ps(dv, dv)), withinSq);
            for (unsigned hits = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(ahead, close))); hits;
                 hits &= hits - 1) {
                mark(k, m + static_cast<size_t>(std::countr_zero(hits)));
                ++found;
            }
            if (_mm_movemask_ps(ahead) != 0xF) break;  // sorted: the rest is farther still
        }
    }
#else
    for (size_t k = 0; k < n; ++k) {
        const float au = su[k], av = sv[k];
        for (size_t m = k + 1; m < n; ++m) {
            const float du = su[m] - au;
            if (du >= reach) break;
            const float dv = sv[m] - av;
            if (du * du + dv * dv < reachSq) {
                mark(k, m);
                ++found;
            }
        }
    }
#endif
    // The pairs in push order, each to the first group with room after the latest group of
    // either agent, so that every agent's pairs keep their order; and how many pairs each agent
    // has, for the bound on how far the pushes can move one.
    // No more groups than pairs: room for that many, so that the loop needs no look at the size.
    if (c.groups.size() < found) {
        c.groups.resize(found);
        c.groupFill.resize(found);
        c.groupKind.resize(found);
    }
    Crowd::PushGroup* groups = c.groups.data();
    uint8_t* fill = c.groupFill.data();
    uint8_t* kind = c.groupKind.data();
    const float* xz = c.xz.data();
    size_t used = 0;
    uint32_t* last = c.lastGroup.data();
    uint32_t* count = c.pairsOf.data();
    std::fill(last, last + n, 0u);
    std::fill(count, count + n, 0u);
    const float* radius = c.radius.data();
    std::copy(radius, radius + n, c.listRadius.begin());
    const uint32_t spare = 8 * c.spare;
    size_t open[2] = {0, 0};  // of each kind, the groups before it cannot take a pair of it
    // The first group from `g` on that has room for a pair of kind `k` (`used` when none has).
    auto withRoom = [&used, fill, kind](size_t g, uint8_t k) {
        while (g < used && (fill[g] == 4 || kind[g] != k)) ++g;
        return g;
    };
    uint32_t most = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t* row = near + i * words;
        uint32_t afterI = last[i];  // the first group it may go to
        uint32_t countOfI = count[i];
        for (size_t w = 0; w < words; ++w) {
            for (uint64_t bits = row[w]; bits; bits &= bits - 1) {
                const size_t j = w * 64 + static_cast<size_t>(std::countr_zero(bits));
                const float minDist = radius[i] + radius[j];
                // Pairs apart by more than a little now go to groups of their own: such a group
                // is passed over at the cost of one look as long as none of its pairs touch. Where
                // none of those has room, a pair apart takes a lane left in a group of close
                // pairs (pushed anyway) rather than a group of its own.
                const float dx = xz[2 * j] - xz[2 * i], dz = xz[2 * j + 1] - xz[2 * i + 1];
                const float close = minDist + CLOSE_MARGIN;
                const uint8_t k = dx * dx + dz * dz < close * close ? 0 : 1;
                const size_t after = std::max(afterI, last[j]);
                size_t g = withRoom(std::max(after, open[k]), k);
                // No group apart has room: a lane left in a group of close pairs, if any.
                if (g == used && k == 1) g = withRoom(std::max(after, open[0]), 0);
                if (g == used) {
                    groups[used] = {{spare, spare, spare, spare}, {spare, spare, spare, spare}, {}, {}};
                    kind[used] = k;
                    fill[used++] = 0;
                }
                Crowd::PushGroup& group = groups[g];
                const uint8_t lane = fill[g]++;
                group.i[lane] = static_cast<uint32_t>(8 * i);
                group.j[lane] = static_cast<uint32_t>(8 * j);
                group.minDist[lane] = minDist;
                group.minDistSq[lane] = minDist * minDist;
                afterI = last[j] = static_cast<uint32_t>(g + 1);
                if (lane == 3) {
                    open[0] = withRoom(open[0], 0);
                    open[1] = withRoom(open[1], 1);
                }
                ++count[j];
                ++countOfI;
            }
        }
        last[i] = afterI;
        most = std::max(most, countOfI);  // all of its pairs are in by now
    }
    c.groupCount = used;
    c.halves.resize(4 * used);
    c.mostPairs = static_cast<float>(most);
    for (size_t i = 0; i < n; ++i) {
        c.bx[i] = c.xz[2 * i];
        c.bz[i] = c.xz[2 * i + 1];
    }
    c.listReach = reach;
    c.listChanges = c.changes;
    c.listValid = true;
}

}  // namespace

// Steers every agent, pushes the overlapping pairs apart, writes the outcome back and turns.
// The push pass goes pair by pair in order (i, then j > i), one pass a step: what it leaves of an
// overlap is pushed out in the next step. It visits only the pairs of the near list, which holds
// every pair that can overlap at its turn in the pass: those closer than the list's reach when it
// was made, as long as no agent has moved since by half of what the reach has to spare beyond the
// sum of two radii. Should one have moved that far by the end of the pass, the list is made again
// and the step pushed again; should the pushes alone move an agent that far, the step is pushed
// over every pair. The outcome is always that of the pass over every pair.
[[gnu::noinline]] void NavAgent::StepAll(float dt) {
    if (dt <= 0) return;
    Crowd& c = Agents();
    auto& agents = c.list;
    const size_t n = agents.size();
    c.Resize(n);
    const size_t lanes = (n + 3) / 4 * 4;
    // Read once from the agents and their transforms, which are not written until the end: the
    // step can be steered again from the very same state.
    // The padding lanes are never written: they stay zero from the arrays' making, agents that
    // stand still where the near list was made.
    float maxRadius = 0;
    {
        NavAgent* const* all = agents.data();
        float *px = c.px.data(), *pz = c.pz.data(), *tx = c.tx.data(), *tz = c.tz.data();
        float *stop = c.stop.data(), *accel = c.accel.data(), *top = c.top.data();
        float *ovx = c.ovx.data(), *ovz = c.ovz.data(), *radius = c.radius.data();
        uint32_t* heads = c.heads.data();
        for (size_t i = 0; i < n; ++i) {
            const NavAgent* a = all[i];
            const Vector3 p = a->transform->position();
            px[i] = p.x;
            pz[i] = p.z;
            heads[i] = a->hasDestination_ && !a->isStopped ? ~0u : 0u;
            tx[i] = a->destination_.x;
            tz[i] = a->destination_.z;
            stop[i] = a->stoppingDistance;
            accel[i] = a->acceleration;
            top[i] = a->speed;
            ovx[i] = a->velocity_.x;
            ovz[i] = a->velocity_.z;
            radius[i] = a->radius;
            maxRadius = std::max(maxRadius, a->radius);
        }
    }
    // How much closer any pair can have come since the list was made, by the steering alone.
    float shifts = 0;
    auto steer = [&c, lanes, dt, &shifts] {
        const Shifts two = SteerAll(c, lanes, dt);
        shifts = two.farthest + two.second;
    };
    steer();
    // What the list's reach spares beyond two radii, for the agents' moves since it was made.
    auto spare = [&] { return c.listReach - 2 * maxRadius; };
    // Pushes the list's pairs; returns how far the pushes can have moved an agent. At most its
    // pairs times the largest push (a little over, for rounding); only when that is too rough
    // for the check below, each agent's own pushes are added up.
    auto push = [&] {
        float farthest = PushGroups(c) * c.mostPairs * (1 + 1e-4f);
        if (shifts + 2 * farthest + SLACK >= spare()) farthest = AddUpPushes(c, n);
        return farthest;
    };
    // The groups hold the sums of the radii: a radius changed since makes them again.
    if (!c.listValid || c.listChanges != c.changes ||
        std::memcmp(c.radius.data(), c.listRadius.data(), n * sizeof(float)) != 0 ||
        shifts + PUSH_MARGIN + SLACK >= spare()) {
        MakeNearList(c, n, 2 * maxRadius + PUSH_MARGIN + LIST_SKIN);
        shifts = 0;
    }
    float farthest = push();
    if (shifts + 2 * farthest + SLACK >= spare()) {
        if (shifts > 0) {
            // The list is older than this step: made again from this step's steered positions.
            steer();
            MakeNearList(c, n, 2 * maxRadius + PUSH_MARGIN + LIST_SKIN);
            shifts = 0;
            farthest = push();
        }
        if (2 * farthest + SLACK >= spare()) {
            steer();
            const Lanes view(c);
            for (size_t i = 0; i < n; ++i) {
                for (size_t j = i + 1; j < n; ++j) PushPair(view, i, j);
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        NavAgent* a = agents[i];
        const float vx = c.vxz[2 * i], vz = c.vxz[2 * i + 1];
        a->velocity_.x = vx;
        a->velocity_.z = vz;
        Transform& t = *a->transform;
        t.SetPosition({c.xz[2 * i], t.position().y, c.xz[2 * i + 1]});
        // Below the turning speed it keeps its heading (looked at here: most agents of a fight
        // stand, and the call would cost more than the look).
        const float pace = std::sqrt(vx * vx + vz * vz);
        if (!(pace < MIN_TURN_SPEED)) a->Face(dt, pace, c.turnRate);
    }
}

}  // namespace vx
