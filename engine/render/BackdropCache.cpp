/*
 * Keeps one rendered backdrop in a target texture, with a copy of the geometry and key it was
 * drawn from. A frame asks Matches first: on a match Copy is enough, otherwise the backdrop is
 * drawn between Begin and End and then copied. Copy checks only that a texture exists, so it
 * relies on that order.
 */
#include "engine/render/BackdropCache.h"

#include <SDL.h>

#include <cstring>

namespace vx {
namespace {

// Exact equality, with no tolerance: the slightest change of the box means a redraw.
bool SameBox(const Letterbox& a, const Letterbox& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.scale == b.scale;
}

}  // namespace

BackdropCache::BackdropCache(SDL_Renderer* renderer) : renderer_(renderer) {}

BackdropCache::~BackdropCache() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool BackdropCache::Matches(const WorldPass::Backdrop& backdrop, const Key& key) const {
    if (!valid_ || key.background != key_.background || key.width != key_.width ||
        key.height != key_.height || !SameBox(key.box, key_.box))
        return false;
    if (backdrop.runs != kept_.runs || backdrop.vertices.size() != kept_.vertices.size()) return false;
    // Bit for bit: the same vertices draw the same pixels.
    return backdrop.vertices.empty() || std::memcmp(backdrop.vertices.data(), kept_.vertices.data(),
                                                    backdrop.vertices.size() * sizeof(SDL_Vertex)) == 0;
}

bool BackdropCache::Begin(const Key& key) {
    // Dropped first, so a Begin that fails, or one without its End, leaves nothing for Matches to
    // accept.
    valid_ = false;
    if (!SDL_RenderTargetSupported(renderer_) || key.width <= 0 || key.height <= 0) return false;
    if (!texture_ || textureWidth_ != key.width || textureHeight_ != key.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.width,
                                     key.height);
        textureWidth_ = texture_ ? key.width : 0;
        textureHeight_ = texture_ ? key.height : 0;
        if (!texture_) return false;
        // Without blending, Copy replaces the target's pixels whatever alpha the texture holds.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    return SDL_SetRenderTarget(renderer_, texture_) == 0;
}

void BackdropCache::End(const WorldPass::Backdrop& backdrop, const Key& key) {
    // Null selects the default target, not whichever one was set before Begin.
    SDL_SetRenderTarget(renderer_, nullptr);
    key_ = key;
    kept_.vertices.assign(backdrop.vertices.begin(), backdrop.vertices.end());
    kept_.runs.assign(backdrop.runs.begin(), backdrop.runs.end());
    valid_ = true;
}

void BackdropCache::Copy() {
    if (!texture_) return;
    // A clip rectangle left by earlier drawing would cut the copy short.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

}  // namespace vx
