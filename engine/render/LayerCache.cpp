/*
 * Keeps part-drawn frames in textures so that a later frame can start from one. Deepest finds a
 * usable step and Copy puts its picture on the target; Begin turns drawing into a texture, and End
 * labels that texture with its step and copies it back. Step 0 marks a free layer, so forgetting a
 * picture leaves its texture for Begin to reuse.
 */
#include "engine/render/LayerCache.h"

#include <SDL.h>

namespace vx {

LayerCache::LayerCache(SDL_Renderer* renderer) : renderer_(renderer) {}

LayerCache::~LayerCache() {
    for (Layer& l : layers_) {
        if (l.texture) SDL_DestroyTexture(l.texture);
    }
}

size_t LayerCache::Deepest(size_t step) const {
    size_t best = 0;
    for (const Layer& l : layers_) {
        if (l.step != 0 && l.step <= step && l.step > best) best = l.step;
    }
    return best;
}

void LayerCache::Copy(size_t step, const PixelRect* part) {
    for (Layer& l : layers_) {
        if (l.step != step || step == 0) continue;
        // The clock only grows, so the smallest `used` is the layer copied or finished longest
        // ago.
        l.used = ++clock_;
        if (!part) {
            // A clip left by an earlier partial copy would cut this one.
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderCopy(renderer_, l.texture, nullptr, nullptr);
            return;
        }
        const PixelRect in = part->Intersect({0, 0, l.width, l.height});
        if (in.empty()) return;
        const SDL_Rect r{in.left, in.top, in.width(), in.height()};
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_RenderCopy(renderer_, l.texture, &r, &r);
        return;
    }
}

void LayerCache::DropAfter(size_t step) {
    for (Layer& l : layers_) {
        if (l.step > step) l.step = 0;
    }
}

void LayerCache::Clear() {
    for (Layer& l : layers_) l.step = 0;
}

size_t LayerCache::count() const {
    size_t n = 0;
    for (const Layer& l : layers_) n += l.step != 0 ? 1 : 0;
    return n;
}

bool LayerCache::Begin(size_t step, size_t from, int width, int height, uint32_t pixelFormat) {
    if (step == 0 || width <= 0 || height <= 0 || !SDL_RenderTargetSupported(renderer_)) return false;
    // A free layer, else the one used longest ago.
    Layer* pick = nullptr;
    for (Layer& l : layers_) {
        if (l.step == step) l.step = 0;  // drawn again
    }
    Layer* under = nullptr;  // layer `from`
    for (Layer& l : layers_) {
        if (l.step == 0) {
            pick = &l;
            break;
        }
        if (l.step == from) under = &l;
        if (l.step != from && (!pick || l.used < pick->used)) pick = &l;
    }
    // With the one layer holding step 3, a Begin for step 7 from 3 finds only `under`, so drawing
    // goes on over that picture.
    const bool inPlace = !pick && under;
    if (inPlace) pick = under;
    if (!pick) return false;
    const bool fits =
        pick->texture && pick->width == width && pick->height == height && pick->format == pixelFormat;
    // Drawing on in layer `from` needs its very pixels.
    if (inPlace && !fits) return false;
    // Free until End, so Deepest and Copy pass over a half-drawn picture; in place, this is also
    // why Copy(from) finds nothing to do.
    pick->step = 0;
    if (!fits) {
        if (pick->texture) SDL_DestroyTexture(pick->texture);
        pick->texture = SDL_CreateTexture(renderer_, pixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        pick->width = pick->texture ? width : 0;
        pick->height = pick->texture ? height : 0;
        pick->format = pixelFormat;
        if (!pick->texture) return false;
        // A copy must replace the target's pixels, not mix with them by alpha.
        SDL_SetTextureBlendMode(pick->texture, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, pick->texture) != 0) {
        if (inPlace) pick->step = from;  // still there, to be copied
        return false;
    }
    drawing_ = pick;
    drawingStep_ = step;
    return true;
}

void LayerCache::End() {
    if (!drawing_) return;
    // The target goes back first, because Copy draws into whichever one is set.
    SDL_SetRenderTarget(renderer_, nullptr);
    drawing_->step = drawingStep_;
    drawing_->used = ++clock_;
    drawing_ = nullptr;
    Copy(drawingStep_);
}

}  // namespace vx
