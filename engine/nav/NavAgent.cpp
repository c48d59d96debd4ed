#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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

// One session's list: its components come and go with its scenes.
struct AgentList {
    std::vector<NavAgent*> list;
    // Fixed step already simulated; -1 when none.
    long long lastStep = -1;
    AgentList() { list.reserve(RESERVED_AGENTS); }
};

AgentList& Agents() {
    return SessionLocals::Current().Get<AgentList>();
}

std::vector<NavAgent*>& Registry() {
    return Agents().list;
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

void Unregister(NavAgent* agent) {
    AgentList& agents = Agents();
    auto it = std::find(agents.list.begin(), agents.list.end(), agent);
    if (it != agents.list.end()) agents.list.erase(it);
    // Forgotten with the last agent, so that a scene reloaded in the same session never mistakes
    // a step for one already done.
    if (agents.list.empty()) agents.lastStep = -1;
}
}  // namespace

NavAgent::~NavAgent() {
    Unregister(this);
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
    auto& agents = Registry();
    if (std::find(agents.begin(), agents.end(), this) == agents.end()) agents.push_back(this);
}

void NavAgent::OnDisable() {
    velocity_ = Vector3::Zero();
    Unregister(this);
}

void NavAgent::FixedUpdate() {
    // Every agent is called each step and only the first moves them all: the others must cost
    // next to nothing, so the session's state is looked up once and the step is not inlined here.
    TimeState& clock = Time::Now();
    AgentList& agents = Agents();
    if (agents.lastStep == clock.fixedStepCount) return;
    agents.lastStep = clock.fixedStepCount;
    StepAll(clock.fixedDeltaTime);
}

void NavAgent::Steer(float dt) {
    Vector3 desired;
    float toStop = 0;  // distance left to the stopping point
    Vector3 toTarget;
    if (hasDestination_ && !isStopped) {
        toTarget = Flat(destination_ - position_);
        float dist = toTarget.Magnitude();
        toStop = dist - stoppingDistance;
        if (toStop > ARRIVE_EPSILON) {
            // The fastest speed from which braking at `acceleration` still halts at the stopping
            // point, counting the step about to be taken: v·dt + v²/(2a) = d.
            float brake = acceleration > 0
                              ? acceleration * (std::sqrt(dt * dt + 2 * toStop / acceleration) - dt)
                              : toStop / dt;
            desired = toTarget / dist * std::min(speed, brake);
        }
    }
    velocity_ = acceleration > 0 ? Vector3::MoveTowards(velocity_, desired, acceleration * dt) : desired;
    Vector3 step = velocity_ * dt;
    float len = step.Magnitude();
    // Never walk past the stopping point while heading for it.
    if (toStop > 0 && len > toStop && Vector3::Dot(step, toTarget) > 0) step = step * (toStop / len);
    position_ += step;
}

void NavAgent::Face(float dt) {
    if (velocity_.Magnitude() < MIN_TURN_SPEED) return;
    Quaternion target = Quaternion::LookRotation(velocity_);
    transform->SetRotation(Quaternion::RotateTowards(transform->rotation(), target, angularSpeed * dt));
}

namespace {

// The working state of one step, one array per field, indexed as the registry: the push pass
// reads and writes only these. Kept between steps so that a step allocates nothing once the
// crowd has been this large.
struct Crowd {
    std::vector<float> x, z, vx, vz, radius;
    std::vector<float> moved;     // how far the pushes have moved each agent so far
    std::vector<float> su, sv;    // the sweep axes' values in sweep order
    std::vector<uint32_t> order;  // agent indices along the sweep axis, kept from step to step
    std::vector<uint64_t> near;   // row i: bit j set when j > i may be within reach
    size_t words = 0;             // 64-bit words per row

    void Resize(size_t n) {
        if (x.size() != n) {
            for (auto* v : {&x, &z, &vx, &vz, &radius, &moved, &su, &sv}) v->resize(n);
            words = (n + 63) / 64;
            near.resize(n * words);
            order.resize(n);
            for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
        }
        std::fill(near.begin(), near.end(), 0);
    }
};

// The current session's: its agents' sweep order is kept from step to step.
struct SessionCrowd {
    Crowd crowd;
    SessionCrowd() { crowd.Resize(RESERVED_AGENTS); }  // room for a usual crowd: steps allocate nothing
};

Crowd& TheCrowd() {
    return SessionLocals::Current().Get<SessionCrowd>().crowd;
}

// Only pairs this much closer than the sum of their radii plus this are looked at in the push
// pass; the pass is exact as long as no agent is pushed half of it in one step (checked).
constexpr float REACH_MARGIN = 0.25f;

// Pushes agents i and j apart, each by half their overlap, and drops the part of their velocity
// that drives into the other, so a crowd at one point settles instead of shoving forever.
// The arithmetic is the floor-plane form of the vector one (y is 0 throughout), to the bit.
inline void PushPair(Crowd& c, size_t i, size_t j) {
    const float dx = c.x[j] - c.x[i], dz = c.z[j] - c.z[i];
    const float minDist = c.radius[i] + c.radius[j];
    const float distSq = dx * dx + dz * dz;
    if (distSq >= minDist * minDist) return;
    const float dist = std::sqrt(distSq);
    // Agents on the very same spot split along x, the later one to +x.
    float dirX = 1, dirZ = 0;
    if (dist > 1e-6f) {
        dirX = dx / dist;
        dirZ = dz / dist;
    }
    const float half = (minDist - dist) * 0.5f;
    const float pushX = dirX * half, pushZ = dirZ * half;
    c.x[i] = c.x[i] - pushX;
    c.z[i] = c.z[i] - pushZ;
    c.x[j] = c.x[j] + pushX;
    c.z[j] = c.z[j] + pushZ;
    c.moved[i] += half;
    c.moved[j] += half;
    const float intoB = c.vx[i] * dirX + c.vz[i] * dirZ;
    if (intoB > 0) {
        c.vx[i] = c.vx[i] - dirX * intoB;
        c.vz[i] = c.vz[i] - dirZ * intoB;
    }
    const float intoA = -(c.vx[j] * dirX + c.vz[j] * dirZ);
    if (intoA > 0) {
        c.vx[j] = c.vx[j] + dirX * intoA;
        c.vz[j] = c.vz[j] + dirZ * intoA;
    }
}

// Marks the pairs whose centres are less than `reach` apart along both x and z, by sweeping the
// agents along `u` (the floor axis the crowd spreads most along, x or z) in an order kept from
// the last step, so the insertion sort has little to do.
void MarkNearPairs(Crowd& c, size_t n, float reach, const std::vector<float>& u,
                   const std::vector<float>& v) {
    auto& order = c.order;
    for (size_t k = 1; k < n; ++k) {
        const uint32_t a = order[k];
        const float au = u[a];
        size_t m = k;
        while (m > 0 && u[order[m - 1]] > au) {
            order[m] = order[m - 1];
            --m;
        }
        order[m] = a;
    }
    // The sweep reads the values in order, without going through the index each time.
    for (size_t k = 0; k < n; ++k) {
        c.su[k] = u[order[k]];
        c.sv[k] = v[order[k]];
    }
    const float* su = c.su.data();
    const float* sv = c.sv.data();
    for (size_t k = 0; k < n; ++k) {
        const float au = su[k], av = sv[k];
        for (size_t m = k + 1; m < n; ++m) {
            if (su[m] - au >= reach) break;
            if (std::fabs(sv[m] - av) >= reach) continue;
            const uint32_t a = order[k], b = order[m];
            const uint32_t lo = std::min(a, b), hi = std::max(a, b);
            c.near[lo * c.words + hi / 64] |= uint64_t{1} << (hi % 64);
        }
    }
}

}  // namespace

[[gnu::noinline]] void NavAgent::StepAll(float dt) {
    if (dt <= 0) return;
    auto& agents = Registry();
    const size_t n = agents.size();
    Crowd& c = TheCrowd();
    c.Resize(n);
    float maxRadius = 0;
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        NavAgent* a = agents[i];
        a->position_ = a->transform->position();
        a->Steer(dt);
        c.x[i] = a->position_.x;
        c.z[i] = a->position_.z;
        c.vx[i] = a->velocity_.x;
        c.vz[i] = a->velocity_.z;
        c.radius[i] = a->radius;
        c.moved[i] = 0;
        maxRadius = std::max(maxRadius, a->radius);
        minX = std::min(minX, c.x[i]);
        maxX = std::max(maxX, c.x[i]);
        minZ = std::min(minZ, c.z[i]);
        maxZ = std::max(maxZ, c.z[i]);
    }
    // Push overlapping pairs apart, pair by pair in order (i, then j > i), one pass a step: what
    // it leaves of an overlap is pushed out in the next step. Only pairs near at the start of the
    // pass can come to overlap during it, as long as no agent moves more than half the margin;
    // should one, the step is pushed again over every pair, so the outcome is always that of the
    // full pass.
    const float margin = REACH_MARGIN;
    if (maxX - minX >= maxZ - minZ) {
        MarkNearPairs(c, n, 2 * maxRadius + margin, c.x, c.z);
    } else {
        MarkNearPairs(c, n, 2 * maxRadius + margin, c.z, c.x);
    }
    for (size_t i = 0; i < n; ++i) {
        const uint64_t* row = &c.near[i * c.words];
        for (size_t w = 0; w < c.words; ++w) {
            for (uint64_t bits = row[w]; bits; bits &= bits - 1)
                PushPair(c, i, w * 64 + static_cast<size_t>(std::countr_zero(bits)));
        }
    }
    const float farthest =
        n ? *std::max_element(c.moved.begin(), c.moved.begin() + static_cast<std::ptrdiff_t>(n)) : 0;
    if (2 * farthest + 1e-3f >= margin) {
        // Back to the state before the pushes, which the agents still hold (steered, not pushed).
        for (size_t i = 0; i < n; ++i) {
            c.x[i] = agents[i]->position_.x;
            c.z[i] = agents[i]->position_.z;
            c.vx[i] = agents[i]->velocity_.x;
            c.vz[i] = agents[i]->velocity_.z;
        }
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i + 1; j < n; ++j) PushPair(c, i, j);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        NavAgent* a = agents[i];
        a->velocity_.x = c.vx[i];
        a->velocity_.z = c.vz[i];
        Transform& t = *a->transform;
        t.SetPosition({c.x[i], t.position().y, c.z[i]});
        a->Face(dt);
    }
}

}  // namespace vx
