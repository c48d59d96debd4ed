#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/render/PixelRect.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vx {

/// Pictures of a frame part-way through its drawing, kept in textures: layer `step` holds the
/// picture after the frame's steps before `step` were drawn (the backdrop; the board and its
/// units; the HUD under a moving hand). A frame whose steps before `step` are those of the
/// frame that made the layer copies it and draws only the rest. Each layer covers the whole
/// render target, so a kept picture is always exactly the one drawing would give.
class LayerCache {
public:
    /// At most this many layers are kept (each is one picture of the target's size, 2 MB at
    /// 540 × 960). One does: a fight draws from the backdrop's layer, and once the world stands
    /// still that layer becomes the one under the UI, from which changed UI elements are drawn
    /// again in their part of the picture only.
    static constexpr size_t MAX_LAYERS = 1;

    explicit LayerCache(SDL_Renderer* renderer);
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    /// The deepest layer at or before `step`, or 0 when none is kept.
    size_t Deepest(size_t step) const;
    /// Copies layer `step` (one Deepest gave) over the whole render target, or over `part` of it
    /// only (and leaves the clip there).
    void Copy(size_t step, const PixelRect* part = nullptr);
    /// Forgets the layers after `step`: the frame drawn now differs from there on.
    void DropAfter(size_t step);
    /// Forgets every layer.
    void Clear();

    /// Sends drawing into a texture of width × height in `pixelFormat` (the render target's, so
    /// that drawing into it gives the target's very pixels) that becomes layer `step` at End (the
    /// least recently used layer other than `from`, the one about to be copied into it, makes
    /// room; when `from` is the only one, drawing goes on in it, where its picture already is,
    /// and Copy(from) then has nothing to do); false when the renderer has no texture targets or
    /// none can be made, and drawing stays where it was.
    bool Begin(size_t step, size_t from, int width, int height, uint32_t pixelFormat);
    /// Back to the render target, keeping what was drawn since Begin, and copies it there.
    void End();

    /// Layers kept now (for tests).
    size_t count() const;

private:
    struct Layer {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint32_t format = 0;
        size_t step = 0;  // 0: free
        uint64_t used = 0;
    };
    SDL_Renderer* renderer_;
    std::array<Layer, MAX_LAYERS> layers_{};
    Layer* drawing_ = nullptr;
    size_t drawingStep_ = 0;
    uint64_t clock_ = 0;
};

}  // namespace vx
