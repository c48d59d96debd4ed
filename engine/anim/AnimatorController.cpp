/*
 * Builds the state table and transition list that animators walk, turning names into indices and
 * integer ids up front so that transitions are tested by number. The public transition methods
 * each fill in a condition and hand over to AddTransition, which resolves the states, checks the
 * parameter name and appends. Indices are looked up at that moment, so both states must already
 * exist. A rejected call logs an error and leaves the stored data as it was.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace vx {

int AnimatorController::AddState(std::string name, AnimationClip clip) {
    if (int existing = FindState(name); existing >= 0) {
        Log::Error("Animator state added twice: " + name);
        return existing;
    }
    if (!IdIsFree(name)) return -1;
    // The animator walks events in order while playback advances, so keep them sorted.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (AnimationEvent& e : clip.events) e.methodId = MethodId(e.methodName);
    // Hashed before the push, which moves the name away.
    const int id = AnimatorHash(name);
    states_.push_back({std::move(name), std::move(clip), id});
    // Holds only for the first state, at index 0; later additions leave the default alone.
    if (defaultState_ < 0) defaultState_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    int index = FindState(name);
    if (index < 0) {
        Log::Error("No animator state named " + std::string(name));
        return false;
    }
    defaultState_ = index;
    return true;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindStateById(int id) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

bool AnimatorController::IdIsFree(std::string_view name) const {
    // Ids stand for names at run time, so two names of one controller must never share one.
    const int id = AnimatorHash(name);
    // An equal name is no clash: a bool "Attack" may sit beside a state "Attack", and many
    // transitions may share one parameter. Only different names with the same hash are refused.
    auto clash = [&](const std::string& other) { return other != name && AnimatorHash(other) == id; };
    bool taken =
        std::any_of(states_.begin(), states_.end(), [&](const AnimatorState& s) { return clash(s.name); }) ||
        std::any_of(transitions_.begin(), transitions_.end(),
                    [&](const AnimatorTransition& t) { return !t.parameter.empty() && clash(t.parameter); });
    if (taken) Log::Error("Animator name " + std::string(name) + " shares its id with another name");
    return !taken;
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to, AnimatorTransition t) {
    t.from = from == ANY_STATE_NAME ? ANY_STATE : FindState(from);
    t.to = FindState(to);
    // ANY_STATE and a failed lookup are both -1, so t.from alone can't tell them apart; the name
    // decides whether -1 is an error.
    if ((from != ANY_STATE_NAME && t.from < 0) || t.to < 0) {
        Log::Error("Animator transition between unknown states: " + std::string(from) + " -> " +
                   std::string(to));
        return false;
    }
    if (!t.parameter.empty() && !IdIsFree(t.parameter)) return false;
    t.parameterId = AnimatorHash(t.parameter);
    if (t.condition == TransitionCondition::ClipEnd) {
        // The flags grow only when an exit is added: with 3 states and an exit from state 1 they
        // become 0, 1, 0. A state added later lies past the end, which HasExitTransition reads as
        // no exit. The index can't be -1 here, since AddExitTransition turns the any-state name
        // away.
        if (exits_.size() < states_.size()) exits_.resize(states_.size(), 0);
        exits_[static_cast<size_t>(t.from)] = 1;
    }
    transitions_.push_back(std::move(t));
    return true;
}

bool AnimatorController::AddTriggerTransition(std::string_view from, std::string_view to, std::string trigger,
                                              bool canTransitionToSelf) {
    AnimatorTransition t;
    t.condition = TransitionCondition::Trigger;
    t.parameter = std::move(trigger);
    t.canTransitionToSelf = canTransitionToSelf;
    return AddTransition(from, to, std::move(t));
}

bool AnimatorController::AddBoolTransition(std::string_view from, std::string_view to, std::string parameter,
                                           bool value) {
    AnimatorTransition t;
    t.condition = TransitionCondition::Bool;
    t.parameter = std::move(parameter);
    t.boolValue = value;
    return AddTransition(from, to, std::move(t));
}

bool AnimatorController::AddExitTransition(std::string_view from, std::string_view to) {
    if (from == ANY_STATE_NAME) {
        Log::Error("An exit transition needs a source state: " + std::string(to));
        return false;
    }
    AnimatorTransition t;
    t.condition = TransitionCondition::ClipEnd;
    return AddTransition(from, to, std::move(t));
}

}  // namespace vx
