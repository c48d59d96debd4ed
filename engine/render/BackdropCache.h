#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Letterbox.h"
#include "engine/render/WorldPass.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vx {

/// The start of a frame (the camera's background, the letterbox bars and the world's backdrop:
/// floors, walls, the board) kept in a texture while none of it changes, so that a frame with
/// the same backdrop copies those pixels instead of filling its large faces again. The key is
/// exactly what is drawn, so a kept picture is always the one drawing would give.
class BackdropCache {
public:
    explicit BackdropCache(SDL_Renderer* renderer);
    ~BackdropCache();
    BackdropCache(const BackdropCache&) = delete;
    BackdropCache& operator=(const BackdropCache&) = delete;

    struct Key {
        uint32_t background = 0;  // RGBA of the cleared picture
        Letterbox box;
        int width = 0, height = 0;  // of the render target
    };
    /// Whether the kept picture is of this backdrop and key.
    bool Matches(const WorldPass::Backdrop& backdrop, const Key& key) const;
    /// Sends drawing into the cache's texture (made for the key's size); false when the renderer
    /// has no texture targets, and drawing stays where it was.
    bool Begin(const Key& key);
    /// Back to the screen; what was drawn since Begin is kept as this backdrop and key.
    void End(const WorldPass::Backdrop& backdrop, const Key& key);
    /// Copies the kept picture over the whole render target.
    void Copy();
    /// Forgets the kept picture: the next frame draws its backdrop again.
    void Invalidate() { valid_ = false; }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool valid_ = false;
    Key key_;
    WorldPass::Backdrop kept_;
};

}  // namespace vx
