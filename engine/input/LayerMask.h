#pragma once
#include <cstdint>
#include <initializer_list>

namespace vx {

/// A set of object layers (GameObject::layer, 0..31) as bits.
struct LayerMask {
    static constexpr int MAX_LAYERS = 32;

    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    /// The mask of the given layer numbers; numbers outside 0..31 are ignored.
    static constexpr LayerMask GetMask(std::initializer_list<int> layers) {
        uint32_t bits = 0;
        for (int layer : layers) {
            if (layer >= 0 && layer < MAX_LAYERS) bits |= 1u << layer;
        }
        return LayerMask(bits);
    }
    static constexpr LayerMask Everything() { return LayerMask(~0u); }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < MAX_LAYERS && (value & (1u << layer)) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace vx
