#pragma once

namespace vx {

class Component;

/// Work that only shows in a picture (posing a model from its animation, colouring it) is
/// registered here and done by the renderer right before it draws the world, so a headless run
/// that draws nothing between screenshots spends nothing on it. Main thread only.
class DrawPreparation {
public:
    using Prepare = void (*)(Component& owner);

    /// `prepare(owner)` runs before every draw until Remove(owner). Adding twice keeps one entry.
    static void Add(Component* owner, Prepare prepare);
    static void Remove(Component* owner);
    /// Runs every registered preparation, in the order they were added.
    static void RunAll();
};

}  // namespace vx
