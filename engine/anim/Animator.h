#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace vx {

/// Plays an AnimatorController on its object: keeps the current state and its clip time, fires
/// clip events by calling `gameObject->SendMessage(methodName)` and follows the transitions.
///
/// Each Update: first the transitions are checked against the parameters (any-state transitions
/// first, then those of the current state, in the order they were added; at most one per frame),
/// then the clip time advances by Time::deltaTime() × speed, so it stands still at time scale 0.
/// A disabled animator does not advance and keeps its state; when its object is deactivated and
/// activated again (a pooled copy coming back) it starts over in the default state with every
/// parameter cleared. One whose clip has ended with nothing left that could change it (a fallen
/// unit's) leaves the Update list until a parameter, the state or the controller changes.
class Animator : public Behaviour {
public:
    Animator();

    /// The controller it plays, shared read-only; assigned like a shared_ptr. Assigning one
    /// wakes an animator whose clip had ended with nothing left to change.
    class ControllerSlot {
    public:
        explicit ControllerSlot(Animator* owner) : owner_(owner) {}
        ControllerSlot(const ControllerSlot&) = delete;
        ControllerSlot& operator=(const ControllerSlot&) = delete;
        ControllerSlot& operator=(std::shared_ptr<const AnimatorController> c) {
            ptr_ = std::move(c);
            owner_->Wake();
            return *this;
        }
        const AnimatorController* get() const { return ptr_.get(); }
        const AnimatorController* operator->() const { return ptr_.get(); }
        explicit operator bool() const { return ptr_ != nullptr; }
        const std::shared_ptr<const AnimatorController>& shared() const { return ptr_; }

    private:
        Animator* owner_;
        std::shared_ptr<const AnimatorController> ptr_;
    };
    ControllerSlot controller{this};

private:
    // What every Update reads, right after the controller and side by side: a fight updates
    // every unit's animator each frame. The rest of the state is declared further down.
    const AnimatorController* bound_ = nullptr;  // controller the state below belongs to
    uint64_t serial_ = 0;                   // bumped on every state entry, so event dispatch notices a switch
    uint64_t parameterChanges_ = 0;         // bumped whenever a trigger or bool changes value
    uint64_t settledSerial_ = UINT64_MAX;   // state entry and parameters when the clip was
    uint64_t settledChanges_ = UINT64_MAX;  // found over with nothing left that could change it
    uint64_t quietSerial_ = UINT64_MAX;     // state entry and parameters at the last look at the
    uint64_t quietChanges_ = UINT64_MAX;    // transitions that found none to take
    int state_ = -1;
    float time_ = 0;  // seconds into the current pass of the clip
    // Of the current state of the bound controller (NoteDue): its clip's length, the time of the
    // next event to fire (infinite when none is left in this pass) and whether it has an exit
    // transition. A controller's states are not changed once it is played.
    float dueLength_ = 0;
    float dueEvent_ = 0;
    bool dueExit_ = false;

public:
    /// Plays on real time instead of game time: for what is shown over a paused game (a notice
    /// over the skill picker must still go away).
    bool unscaledTime = false;
    float speed = 1;  // playback rate; negative counts as 0

    /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger. Every
    /// parameter call also takes the name's id (AnimatorHash), which frame code uses.
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;
    void SetBool(int id, bool value) {
        // Frame code sets the same bool to the same value frame after frame: that is all here.
        for (Parameter& p : bools_) {
            if (p.id != id) continue;
            if (p.value != value) {
                p.value = value;
                ++parameterChanges_;
                Wake();
            }
            return;
        }
        AddBool(id, value);
    }
    /// False for a bool never set.
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(AnimatorHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorHash(name)); }
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(AnimatorHash(name)); }
    void SetBool(std::string_view name, bool value) { SetBool(AnimatorHash(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(AnimatorHash(name)); }

    /// Name of the state playing (the default state before the first Update); empty without a
    /// controller. The reference stays valid while the controller lives.
    const std::string& CurrentStateName() const;
    /// Id (AnimatorHash of the name) of the state playing; 0 without a controller.
    int CurrentStateId() const;
    bool IsInState(int id) const { return CurrentStateId() == id; }
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    /// Position in the current state's clip: 0 on entry, 1 at the end of the clip; for a looping
    /// clip the integer part counts the completed loops. A clip of length 0 reports 1.
    float NormalizedTime() const;

    /// Switches to the named state at once, at its start. False (logged) for an unknown state.
    bool Play(std::string_view stateName);
    /// Back to the default state at its start, with every trigger and bool cleared.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Parameter {
        int id = 0;
        bool value = false;
    };
    static Parameter* FindParameter(std::vector<Parameter>& list, int id);
    /// A bool set for the first time.
    void AddBool(int id, bool value);
    static const Parameter* FindParameter(const std::vector<Parameter>& list, int id);
    int CurrentStateIndex() const;

    /// Something that can change the state or the clip changed: back on the Update list if a
    /// settled clip had taken it off.
    void Wake() { SetUpdateIdle(false); }
    bool EnsureBound();
    void EnterState(int index);
    void EvaluateTransitions(const AnimatorController& ctrl);
    inline void Advance(const AnimatorController& ctrl, float seconds);
    /// Notes what the frames ahead compare with, from the bound controller's current state and
    /// next event: called whenever the state, the next event or the bound controller changes.
    void NoteDue();
    /// Advance when an event may fall due or the clip may end or wrap.
    [[gnu::noinline]] void AdvanceThroughEvents(const AnimatorController& ctrl, float seconds);

    std::vector<Parameter> triggers_;
    std::vector<Parameter> bools_;
    int loops_ = 0;         // completed passes of a looping clip
    size_t nextEvent_ = 0;  // first event of the current pass not fired yet
    bool restartOnEnable_ = false;
};

}  // namespace vx
