#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace vx {
namespace {
// Closer than this to the stopping point counts as arrived.
constexpr float ARRIVE_EPSILON = 1e-3f;
// Below this speed an agent keeps its heading instead of turning toward jitter.
constexpr float MIN_TURN_SPEED = 0.05f;
constexpr size_t RESERVED_AGENTS = 64;

std::vector<NavAgent*>& Registry() {
    static std::vector<NavAgent*> agents = [] {
        std::vector<NavAgent*> v;
        v.reserve(RESERVED_AGENTS);
        return v;
    }();
    return agents;
}

// Fixed step already simulated; -1 when none. Reset when the last agent leaves so that a fresh
// engine (whose step count starts over) never mistakes its first step for one already done.
long long g_lastStep = -1;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Agents usually stand under one root object that sits at the origin, unturned and unscaled
// (the pool's). Their world placement is then their local one, and a step reads and writes it
// without going through the hierarchy; the results are the same to the bit.
bool UnderPlainRoot(const Transform& t) {
    const Transform* p = t.parent();
    if (!p) return true;
    return !p->parent() && p->localPosition == Vector3::Zero() &&
           p->localRotation == Quaternion::Identity() && p->localScale == Vector3::One();
}

Vector3 WorldPosition(const Transform& t, bool plain) {
    return plain ? t.localPosition : t.position();
}

void SetWorldPosition(Transform& t, bool plain, Vector3 world) {
    if (plain) {
        t.localPosition = world;
    } else {
        t.SetPosition(world);
    }
}

// Under a plain parent the world rotation is the normalised local one (as Transform computes it).
Quaternion WorldRotation(const Transform& t, bool plain) {
    if (!plain) return t.rotation();
    return t.parent() ? t.localRotation.Normalized() : t.localRotation;
}

void SetWorldRotation(Transform& t, bool plain, Quaternion world) {
    if (!plain) {
        t.SetRotation(world);
    } else {
        t.localRotation = t.parent() ? world.Normalized() : world;
    }
}

void Unregister(NavAgent* agent) {
    auto& agents = Registry();
    auto it = std::find(agents.begin(), agents.end(), agent);
    if (it != agents.end()) agents.erase(it);
    if (agents.empty()) g_lastStep = -1;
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
    if (g_lastStep == Time::fixedStepCount) return;
    g_lastStep = Time::fixedStepCount;
    StepAll(Time::fixedDeltaTime);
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
    const bool plain = UnderPlainRoot(*transform);
    SetWorldRotation(*transform, plain,
                     Quaternion::RotateTowards(WorldRotation(*transform, plain), target, angularSpeed * dt));
}

void NavAgent::StepAll(float dt) {
    if (dt <= 0) return;
    auto& agents = Registry();
    for (NavAgent* a : agents) {
        a->position_ = WorldPosition(*a->transform, UnderPlainRoot(*a->transform));
        a->Steer(dt);
    }
    // Push overlapping pairs apart, each by half the overlap, and drop the part of their velocity
    // that drives into the other, so a crowd at one point settles instead of shoving forever.
    // One pass a step: what it leaves of an overlap is pushed out in the next step.
    const size_t n = agents.size();
    for (size_t i = 0; i < n; ++i) {
        NavAgent* a = agents[i];
        for (size_t j = i + 1; j < n; ++j) {
            NavAgent* b = agents[j];
            Vector3 delta = Flat(b->position_ - a->position_);
            float minDist = a->radius + b->radius;
            float distSq = delta.SqrMagnitude();
            if (distSq >= minDist * minDist) continue;
            float dist = std::sqrt(distSq);
            // Agents on the very same spot split along x, the later one to +x.
            Vector3 dir = dist > 1e-6f ? delta / dist : Vector3{1, 0, 0};
            Vector3 push = dir * ((minDist - dist) * 0.5f);
            a->position_ -= push;
            b->position_ += push;
            float intoB = Vector3::Dot(a->velocity_, dir);
            if (intoB > 0) a->velocity_ -= dir * intoB;
            float intoA = -Vector3::Dot(b->velocity_, dir);
            if (intoA > 0) b->velocity_ += dir * intoA;
        }
    }
    for (NavAgent* a : agents) {
        const bool plain = UnderPlainRoot(*a->transform);
        Vector3 p = WorldPosition(*a->transform, plain);
        SetWorldPosition(*a->transform, plain, {a->position_.x, p.y, a->position_.z});
        a->Face(dt);
    }
}

}  // namespace vx
