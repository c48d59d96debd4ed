#pragma once
#include <functional>
#include <string>

namespace vx {

/// A wait-for condition ("PATH VALUE"), compiled once: the fields scripts wait on most (the
/// scene, the game state, frame and time, gold, the level, the tutorial step) are read straight
/// from the game and compared with the value read once, so that a frame waited for costs next to
/// nothing more than a frame run. Any other path is looked up in the state's JSON every time,
/// as before. Either way the answer is that of comparing the state's value with `value`.
class StateCheck {
public:
    StateCheck(std::string path, std::string value);

    /// Whether the state's value at the path matches now.
    bool Holds() const;
    /// Whether the path was compiled into a direct check (for the tests and the benchmarks).
    bool direct() const { return static_cast<bool>(direct_); }

private:
    std::string path_, value_;
    std::string field_;             // the top-level field the path starts in
    std::function<bool()> direct_;  // empty: the JSON lookup
};

}  // namespace vx
