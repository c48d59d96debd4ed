#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/YawTurn.h"
#include "engine/scene/Component.h"

namespace vx {

/// Walks its object across the floor toward a destination: accelerates up to `speed`, brakes so
/// that it halts at `stoppingDistance` from the destination, turns to face where it is going, and
/// keeps clear of the other agents. The floor is flat: only x and z change, the object keeps its y.
///
/// Agents move in fixed steps (Time::fixedDeltaTime()), all of them together in the first agent
/// FixedUpdate of each step, in the order they were enabled, so a fight plays out the same at any
/// frame rate and stands still at time scale 0. A disabled agent keeps its place, has zero
/// velocity and is no obstacle to the others.
class NavAgent : public Behaviour {
public:
    ~NavAgent() override;

    float speed = 6;             // units per second
    float acceleration = 8;      // units per second², also used for braking; 0 = instant
    float angularSpeed = 360;    // degrees per second
    float radius = 0.5f;         // agents keep their centres at least the sum of their radii apart
    float stoppingDistance = 0;  // halts this far from the destination
    bool isStopped = false;      // brakes to a halt while set; the destination is kept

    /// Only x and z of `target` count.
    void SetDestination(Vector3 target);
    /// Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    bool hasDestination() const { return hasDestination_; }
    Vector3 destination() const { return destination_; }
    /// Units per second on the floor plane (y is 0); zero while disabled.
    Vector3 velocity() const { return velocity_; }
    /// Straight floor distance from the agent to its destination; 0 without one.
    float remainingDistance() const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    /// Moves every enabled agent by one step of `dt` seconds. FixedUpdate does this once per
    /// fixed step; exposed for tools that simulate without the frame loop.
    static void StepAll(float dt);
    /// The enabled agents in the order they move. Valid until an agent is enabled or disabled.
    static const std::vector<NavAgent*>& ActiveAgents();

private:
    /// Out of the list of agents (disabled or destroyed).
    void LeaveCrowd();
    void Face(float dt, float currentSpeed, YawTurn::Rate& rate);

    Vector3 destination_;
    Vector3 velocity_;  // y is always 0
    bool hasDestination_ = false;
};

}  // namespace vx
