#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace vx {

struct AnimatorState {
    std::string name;
    AnimationClip clip;
};

enum class TransitionCondition {
    Trigger,  // fires when the trigger is set; consumes it
    Bool,     // fires while the bool equals `boolValue`
    ClipEnd,  // fires once a non-looping clip has played to its end
};

struct AnimatorTransition {
    int from = -1;  // state index, or AnimatorController::ANY_STATE
    int to = 0;
    TransitionCondition condition = TransitionCondition::Trigger;
    std::string parameter;  // trigger or bool name; empty for ClipEnd
    bool boolValue = true;
    /// Whether a transition from any state may restart the state it leads to.
    bool canTransitionToSelf = false;
};

/// The data of a state machine: states with their clips, transitions between them and the
/// state an animator starts in. Built once, then shared read-only by every animator using it.
/// States must be added before the transitions that name them.
class AnimatorController {
public:
    static constexpr int ANY_STATE = -1;
    static constexpr std::string_view ANY_STATE_NAME = "Any State";

    /// Adds a state. The first state added is the default until SetDefaultState.
    /// A duplicate name is logged and rejected (returns the existing index).
    int AddState(std::string name, AnimationClip clip);
    /// False (and logged) when there is no such state.
    bool SetDefaultState(std::string_view name);

    /// `from` is a state name or ANY_STATE_NAME. Each returns false (logged) for an unknown state.
    bool AddTriggerTransition(std::string_view from, std::string_view to, std::string trigger,
                              bool canTransitionToSelf = false);
    bool AddBoolTransition(std::string_view from, std::string_view to, std::string parameter, bool value);
    /// Leaves `from` for `to` when its clip has played to the end (non-looping clips only).
    bool AddExitTransition(std::string_view from, std::string_view to);

    /// Index of the named state, or -1.
    int FindState(std::string_view name) const;
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    /// Index of the default state, or -1 for a controller without states.
    int defaultState() const { return defaultState_; }

private:
    bool AddTransition(std::string_view from, std::string_view to, AnimatorTransition t);

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

}  // namespace vx
