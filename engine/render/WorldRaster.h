#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/Letterbox.h"
#include "engine/render/SpanRaster.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace vx {

/// The world's faces filled on the CPU, row by row (span::FillTriangles), and shown with one
/// texture copy, instead of one renderer call per run of faces with the renderer's setup for
/// every triangle.
///
/// The backdrop (the floors, the walls, the board on the camera's background) is filled into
/// pixels of its own and kept, so that a frame that draws only what stands on it (its backdrop
/// copied from a layer) can fill its faces over the same pixels. The backdrop is not shown by
/// itself: the standing faces go over it first and the two are shown together, unless Flush
/// asks for the backdrop alone (a layer ends between the two).
class WorldRaster {
public:
    /// Faces as WorldPass keeps them: vertices in drawing order, and for each run of faces drawn
    /// in one call its vertex count and whether it blends.
    using Runs = std::vector<std::pair<uint32_t, bool>>;

    /// Shows its pixels on `renderer`, in `targetFormat` when that is a 32-bit xRGB layout.
    WorldRaster(SDL_Renderer* renderer, uint32_t targetFormat);
    ~WorldRaster();
    WorldRaster(const WorldRaster&) = delete;
    WorldRaster& operator=(const WorldRaster&) = delete;

    /// From now on, while the renderer draws into `surface` (its own target, 32-bit ARGB), the
    /// pixels are written straight into it instead of going through a texture. Null: always
    /// through the texture.
    void DrawInto(SDL_Surface* surface);

    /// The target pixels the world covers: the letterbox's picture, whole pixels.
    static void PictureArea(const Letterbox& box, int& x, int& y, int& w, int& h);

    /// Fills the picture of `box` with `background` (0xRRGGBB) and the backdrop's faces over
    /// it, and keeps the result; nothing is shown yet. Drawing straight into the target
    /// (DrawInto), it is filled there, inside the clip, and only what made it is kept.
    void DrawBackdrop(const Letterbox& box, uint32_t background, const std::vector<SDL_Vertex>& vertices,
                      const Runs& runs);
    /// Shows the kept backdrop with these faces filled over it: the whole picture when the
    /// backdrop was not shown yet, else only the rows and columns the faces reach (the target
    /// holds the backdrop there already). The backdrop must be the one of the last DrawBackdrop;
    /// when it is not (it was drawn before and copied since) it is filled again first. Drawing
    /// straight into the target, the faces are filled over what the target shows (the backdrop,
    /// drawn just now or copied from a layer).
    void DrawStanding(const Letterbox& box, uint32_t background, const std::vector<SDL_Vertex>& backdrop,
                      const Runs& backdropRuns, const std::vector<SDL_Vertex>& vertices, const Runs& runs);
    /// Shows a backdrop drawn and not shown yet.
    void Flush();
    /// False once the renderer could not take the pixels (no texture): the picture must then
    /// be cleared by other means.
    bool usable() const { return !failed_; }

private:
    bool Holds(const Letterbox& box, uint32_t background, const std::vector<SDL_Vertex>& vertices,
               const Runs& runs) const;
    /// The part of `area` (the target's pixels inside its clip) the picture covers.
    span::PixelArea Inside(const span::PixelArea& area) const;
    /// Copies the kept backdrop's rectangle into the texture, fills the faces over it there and
    /// shows it, a band of rows at a time.
    void Show(int x, int y, int w, int h, const std::vector<SDL_Vertex>* vertices, const Runs* runs);

    SDL_Renderer* renderer_;
    uint32_t format_;
    SDL_Surface* direct_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    // The kept backdrop: its pixels (left, top, width, height in the target) and what made them.
    std::vector<uint32_t> pixels_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool kept_ = false, pending_ = false, failed_ = false;
    bool pixelsKept_ = false;  // pixels_ hold the kept backdrop (else it went straight to the target)
    uint32_t background_ = 0;
    std::vector<SDL_Vertex> keptVertices_;
    Runs keptRuns_;
};

}  // namespace vx
