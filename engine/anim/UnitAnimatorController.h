#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace vx {

/// Clip timing of one unit model, in seconds.
struct UnitClips {
    float idleLength = 1;
    float moveLength = 1;
    float attackLength = 1;
    float attackBlowTime = 0.5f;  // when the blow lands: events AttackVFX, then Attack
    float dieLength = 1;
    float mergeIdleLength = 1;
    float mergeHideLength = 0.5f;  // event DisableEntity at its end
    std::string defaultState = "Idle";
};

/// Ids of the unit machine's state and parameter names (each trigger is named after the state
/// it enters; the bool Attack after the Attack state).
namespace unit_anim {
inline constexpr int IDLE = AnimatorHash("Idle");
inline constexpr int MOVE = AnimatorHash("Move");
inline constexpr int ATTACK = AnimatorHash("Attack");
inline constexpr int DIE = AnimatorHash("Die");
inline constexpr int MERGE_IDLE = AnimatorHash("MergeIdle");
inline constexpr int MERGE_HIDE = AnimatorHash("MergeHide");
}  // namespace unit_anim

/// The state machine every unit uses.
/// States: Idle, Move, MergeIdle (looping), Attack (looping, with the blow events), Die and
/// MergeHide (played once, then held on their last frame).
/// Triggers Idle, Move, Die, MergeIdle, MergeHide switch from any state (a repeated trigger
/// restarts its state, so a trigger never lingers to fire later); bool Attack = true enters
/// Attack from Idle or Move and Attack = false returns to Idle.
std::shared_ptr<AnimatorController> MakeUnitController(const UnitClips& clips);

}  // namespace vx
