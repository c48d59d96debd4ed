/*
 * Turns one unit model's clip timings into a complete state machine. Clips and their events come
 * first, then the states, then the default and the transitions, since those look states up by
 * name.
 */
#include "engine/anim/UnitAnimatorController.h"

namespace vx {
namespace {
AnimationClip Clip(const char* name, float length, bool loop) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    return c;
}
}  // namespace

std::shared_ptr<AnimatorController> MakeUnitController(const UnitClips& clips) {
    auto ctrl = std::make_shared<AnimatorController>();

    AnimationClip attack = Clip("Attack", clips.attackLength, true);
    // The effect is spawned in the same instant as the damage, and first, so it is visible then.
    attack.events.push_back({clips.attackBlowTime, "AttackVFX"});
    // Equal times keep their push order through AddState's stable sort, so these two lines fix
    // which fires first.
    attack.events.push_back({clips.attackBlowTime, "Attack"});
    AnimationClip mergeHide = Clip("MergeHide", clips.mergeHideLength, false);
    mergeHide.events.push_back({clips.mergeHideLength, "DisableEntity"});

    ctrl->AddState("Idle", Clip("Idle", clips.idleLength, true));
    ctrl->AddState("Move", Clip("Move", clips.moveLength, true));
    ctrl->AddState("Attack", std::move(attack));
    ctrl->AddState("Die", Clip("Die", clips.dieLength, false));
    ctrl->AddState("MergeIdle", Clip("MergeIdle", clips.mergeIdleLength, true));
    ctrl->AddState("MergeHide", std::move(mergeHide));
    // If this names no state, the default stays Idle, the first one added.
    ctrl->SetDefaultState(clips.defaultState);

    const auto any = AnimatorController::ANY_STATE_NAME;
    for (const char* trigger : {"Idle", "Move", "Die", "MergeIdle", "MergeHide"}) {
        ctrl->AddTriggerTransition(any, trigger, trigger, true);
    }
    // The bool is compared, not consumed: if it is still true after a trigger leads back to Idle,
    // a following Update enters Attack again.
    ctrl->AddBoolTransition("Idle", "Attack", "Attack", true);
    ctrl->AddBoolTransition("Move", "Attack", "Attack", true);
    ctrl->AddBoolTransition("Attack", "Idle", "Attack", false);
    return ctrl;
}

}  // namespace vx
