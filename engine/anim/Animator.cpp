#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace vx {
namespace {
// A very short looping clip at a long frame would otherwise spin; the rest of the time is dropped.
constexpr int MAX_LOOPS_PER_UPDATE = 64;
const std::string NO_STATE;
}  // namespace

Animator::Animator() {
    // Parameters are few and named once; reserving keeps SetTrigger/SetBool off the heap in play.
    triggers_.reserve(8);
    bools_.reserve(8);
}

Animator::Parameter* Animator::FindParameter(std::vector<Parameter>& list, int id) {
    for (auto& p : list) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(const std::vector<Parameter>& list, int id) {
    for (auto& p : list) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void Animator::SetTrigger(int id) {
    if (Parameter* p = FindParameter(triggers_, id)) {
        if (p->value) return;
        p->value = true;
    } else {
        triggers_.push_back({id, true});
    }
    ++parameterChanges_;
    Wake();
}

void Animator::ResetTrigger(int id) {
    Parameter* p = FindParameter(triggers_, id);
    if (p && p->value) {
        p->value = false;
        ++parameterChanges_;
        Wake();
    }
}

bool Animator::IsTriggerSet(int id) const {
    const Parameter* p = FindParameter(triggers_, id);
    return p && p->value;
}

void Animator::AddBool(int id, bool value) {
    bools_.push_back({id, value});
    ++parameterChanges_;
    Wake();
}

bool Animator::GetBool(int id) const {
    const Parameter* p = FindParameter(bools_, id);
    return p && p->value;
}

int Animator::CurrentStateIndex() const {
    if (!controller) return -1;
    int index = controller.get() == bound_ ? state_ : controller->defaultState();
    if (index < 0 || index >= static_cast<int>(controller->states().size())) return -1;
    return index;
}

const std::string& Animator::CurrentStateName() const {
    const int index = CurrentStateIndex();
    return index < 0 ? NO_STATE : controller->states()[index].name;
}

int Animator::CurrentStateId() const {
    const int index = CurrentStateIndex();
    return index < 0 ? 0 : controller->states()[index].id;
}

float Animator::NormalizedTime() const {
    if (!controller || controller.get() != bound_ || state_ < 0) return 0;
    float length = controller->states()[state_].clip.length;
    if (length <= 0) return 1;
    return static_cast<float>(loops_) + time_ / length;
}

bool Animator::EnsureBound() {
    if (!controller || controller->states().empty()) return false;
    // The controller may be assigned (or swapped) after Awake; start it on first use.
    if (controller.get() != bound_) {
        bound_ = controller.get();
        EnterState(controller->defaultState());
    }
    return true;
}

void Animator::EnterState(int index) {
    state_ = index;
    time_ = 0;
    loops_ = 0;
    nextEvent_ = 0;
    ++serial_;
    NoteDue();
    Wake();
}

void Animator::NoteDue() {
    if (state_ < 0 || static_cast<size_t>(state_) >= bound_->states().size()) {
        dueLength_ = dueEvent_ = 0;  // never a frame of the plain kind
        dueExit_ = false;
        return;
    }
    const AnimationClip& clip = bound_->states()[static_cast<size_t>(state_)].clip;
    dueLength_ = clip.length;
    dueEvent_ = nextEvent_ < clip.events.size() ? clip.events[nextEvent_].time : INFINITY;
    dueExit_ = bound_->HasExitTransition(state_);
}

bool Animator::Play(std::string_view stateName) {
    if (!EnsureBound()) {
        Log::Error("Animator on " + gameObject->name + " has no controller to play " +
                   std::string(stateName));
        return false;
    }
    int index = controller->FindState(stateName);
    if (index < 0) {
        Log::Error("Animator on " + gameObject->name + " has no state " + std::string(stateName));
        return false;
    }
    EnterState(index);
    return true;
}

void Animator::Rebind() {
    for (auto& p : triggers_) p.value = false;
    for (auto& p : bools_) p.value = false;
    ++parameterChanges_;
    Wake();
    bound_ = nullptr;
    EnsureBound();
}

void Animator::OnEnable() {
    if (restartOnEnable_) Rebind();
    restartOnEnable_ = false;
}

void Animator::OnDisable() {
    // Still enabled here means the object went inactive rather than this component being switched
    // off; only that restarts the machine (a pooled unit must not come back mid-death).
    restartOnEnable_ = enabled();
}

inline void Animator::Advance(const AnimatorController& ctrl, float seconds) {
    // Most frames only move the clip on: no event falls due and the clip neither ends nor wraps.
    // They are done here, as the full pass below would do them, without its setup.
    const float end = time_ + seconds;
    if (end < dueLength_ && end < dueEvent_) {
        time_ = end;
        return;
    }
    AdvanceThroughEvents(ctrl, seconds);
    // The pass fired events or wrapped; a handler may have bound another controller, which the
    // next Update binds (and notes) afresh.
    if (bound_ && bound_ == controller.get()) NoteDue();
}

void Animator::Update() {
    // A clip that has ended, with every event fired, no exit to wait for and no transition that
    // the state and parameters as they are can take, stays as it is until one of those changes:
    // such an animator (a fallen unit's) has nothing to do.
    const AnimatorController* ctrl = controller.get();
    if (ctrl == bound_ && settledSerial_ == serial_ && settledChanges_ == parameterChanges_) {
        SetUpdateIdle(true);
        return;
    }
    // Bound already (to a controller with states, which are never taken away): nothing to bind.
    if ((ctrl != bound_ || !ctrl) && !EnsureBound()) return;
    // Which transition fires depends only on the state, the parameters and, for an exit
    // transition, the clip time: with the first two as they were at the last look that found
    // nothing, and no exit transition to wait for, nothing can fire now either.
    if (serial_ != quietSerial_ || parameterChanges_ != quietChanges_ || dueExit_) EvaluateTransitions(*ctrl);
    float seconds = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * std::max(speed, 0.0f);
    if (seconds > 0) Advance(*ctrl, seconds);
}

void Animator::EvaluateTransitions(const AnimatorController& ctrl) {
    const auto& transitions = ctrl.transitions();
    // Any-state transitions take precedence over those leaving the current state.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : transitions) {
            bool fromAny = t.from == AnimatorController::ANY_STATE;
            if (pass == 0 ? !fromAny : t.from != state_) continue;
            if (fromAny && t.to == state_ && !t.canTransitionToSelf) continue;
            switch (t.condition) {
                case TransitionCondition::Trigger: {
                    Parameter* p = FindParameter(triggers_, t.parameterId);
                    if (!p || !p->value) continue;
                    p->value = false;
                    break;
                }
                case TransitionCondition::Bool:
                    if (GetBool(t.parameterId) != t.boolValue) continue;
                    break;
                case TransitionCondition::ClipEnd:
                    if (NormalizedTime() < 1) continue;
                    break;
            }
            EnterState(t.to);
            return;
        }
    }
    quietSerial_ = serial_;
    quietChanges_ = parameterChanges_;
}

void Animator::AdvanceThroughEvents(const AnimatorController& ctrl, float seconds) {
    const AnimationClip& clip = ctrl.states()[state_].clip;
    const auto& events = clip.events;
    const float length = std::max(clip.length, 0.0f);
    const bool looping = clip.loop && length > 0;
    const uint64_t serial = serial_;
    // An event handler may replace the controller while its clip is being read: it is held from
    // the first event on.
    std::shared_ptr<const AnimatorController> hold;
    float remaining = seconds;
    for (int pass = 0; pass < MAX_LOOPS_PER_UPDATE; ++pass) {
        float end = std::min(time_ + remaining, length);
        remaining -= end - time_;
        // Events are sorted; each fires once per pass, the one at the very end included.
        while (nextEvent_ < events.size() && events[nextEvent_].time <= end) {
            const AnimationEvent& e = events[nextEvent_++];
            time_ = std::max(time_, std::min(e.time, end));
            if (!hold) hold = controller.shared();
            gameObject->SendMessage(e.methodId, e.methodName);
            // The handler may have switched the state, disabled us or deactivated the object
            // (returning it to the pool); the rest of this frame's playback is then void.
            if (serial != serial_ || !isActiveAndEnabled()) return;
        }
        time_ = end;
        if (!looping) {
            // Over, with nothing left to fire; settled if the transitions found nothing this frame.
            if (time_ >= length && nextEvent_ >= events.size() && quietSerial_ == serial_ &&
                quietChanges_ == parameterChanges_ && !ctrl.HasExitTransition(state_)) {
                settledSerial_ = serial_;
                settledChanges_ = parameterChanges_;
                SetUpdateIdle(true);
            }
            return;
        }
        if (time_ < length) return;
        time_ = 0;
        nextEvent_ = 0;
        ++loops_;
        if (remaining <= 0) return;
    }
}

}  // namespace vx
