#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace vx {

/// The integer id of an animator state or parameter name (32-bit FNV-1a). Game code keeps the
/// ids of the names it uses as constants, so that setting a trigger or testing a state in a
/// frame compares integers, never strings.
constexpr int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    int id = 0;  // AnimatorHash(name)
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
    int parameterId = 0;    // AnimatorHash(parameter)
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
    /// A duplicate name is logged and rejected (returns the existing index); so is a name whose
    /// id clashes with another name of this controller (returns -1).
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
    /// Index of the state with this id (AnimatorHash of its name), or -1.
    int FindStateById(int id) const;
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    /// Index of the default state, or -1 for a controller without states.
    int defaultState() const { return defaultState_; }
    /// Whether the state at `index` has a transition that leaves it when its clip ends.
    bool HasExitTransition(int index) const {
        return index >= 0 && static_cast<size_t>(index) < exits_.size() &&
               exits_[static_cast<size_t>(index)] != 0;
    }

private:
    bool AddTransition(std::string_view from, std::string_view to, AnimatorTransition t);
    /// False (logged) when `name` shares its id with a different state or parameter name.
    bool IdIsFree(std::string_view name) const;

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<uint8_t> exits_;  // by state: has an exit transition (bytes: read every frame)
    int defaultState_ = -1;
};

}  // namespace vx
