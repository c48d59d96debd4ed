#include "engine/render/WorldRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/SpanRaster.h"

namespace vx {
namespace {

bool SameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SDL_Vertex)) == 0);
}

// The rows of the picture shown through the texture at a time: a small texture (about a
// seventh of a 540 x 960 picture) and few passes over the faces for a whole picture.
constexpr int BAND_ROWS = 160;

// Fills runs of faces, each run with the rounding its call has always had.
void FillRuns(const span::PixelArea& area, const std::vector<SDL_Vertex>& vertices,
              const WorldRaster::Runs& runs) {
    size_t at = 0;
    for (const auto& [count, translucent] : runs) {
        const SDL_Vertex* first = vertices.data() + at;
        const span::Blend blend =
            !translucent || span::LargeOnAverage(first, count) ? span::Blend::Exact : span::Blend::Shifted;
        span::FillTriangles(area, first, count, translucent, blend);
        at += count;
    }
}

}  // namespace

WorldRaster::WorldRaster(SDL_Renderer* renderer, uint32_t targetFormat) : renderer_(renderer) {
    // Our pixels are 0xAARRGGBB words: a target of that layout takes them with a plain copy.
    format_ = targetFormat == SDL_PIXELFORMAT_RGB888 ? static_cast<uint32_t>(SDL_PIXELFORMAT_RGB888)
                                                     : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
}

void WorldRaster::DrawInto(SDL_Surface* surface) {
    direct_ = span::DirectFormat(surface) ? surface : nullptr;
}

WorldRaster::~WorldRaster() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void WorldRaster::PictureArea(const Letterbox& box, int& x, int& y, int& w, int& h) {
    // The pixels the renderer's clip to the picture lets through.
    x = static_cast<int>(std::floor(box.x));
    y = static_cast<int>(std::floor(box.y));
    w = std::max(0, static_cast<int>(std::ceil(box.x + box.width)) - x);
    h = std::max(0, static_cast<int>(std::ceil(box.y + box.height)) - y);
}

void WorldRaster::DrawBackdrop(const Letterbox& box, uint32_t background,
                               const std::vector<SDL_Vertex>& vertices, const Runs& runs) {
    PictureArea(box, left_, top_, width_, height_);
    background_ = background;
    keptVertices_.assign(vertices.begin(), vertices.end());
    keptRuns_ = runs;
    kept_ = true;
    if (span::PixelArea area; span::TargetArea(renderer_, direct_, area)) {
        // Straight into the target, inside its clip: the standing faces go over it there next.
        // Nothing is kept: a frame drawn directly never copies a backdrop (a frame from a
        // layer finds it in the target already), and one drawn into a layer makes it again.
        const span::PixelArea picture = Inside(area);
        const uint32_t ground = 0xFF000000u | background;
        for (int row = 0; row < picture.height; ++row)
            span::FillRow(picture.pixels + static_cast<ptrdiff_t>(row) * picture.pitch, picture.width,
                          ground);
        FillRuns(picture, vertices, runs);
        pixelsKept_ = false;
        pending_ = false;
        return;
    }
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    span::FillRow(pixels_.data(), static_cast<int>(pixels_.size()), 0xFF000000u | background);
    FillRuns({pixels_.data(), width_, left_, top_, width_, height_}, vertices, runs);
    pixelsKept_ = true;
    pending_ = true;
}

span::PixelArea WorldRaster::Inside(const span::PixelArea& area) const {
    const int x0 = std::max(left_, area.left), x1 = std::min(left_ + width_, area.left + area.width);
    const int y0 = std::max(top_, area.top), y1 = std::min(top_ + height_, area.top + area.height);
    if (x1 <= x0 || y1 <= y0) return {area.pixels, area.pitch, x0, y0, 0, 0};
    return {area.pixels + static_cast<ptrdiff_t>(y0 - area.top) * area.pitch + (x0 - area.left),
            area.pitch,
            x0,
            y0,
            x1 - x0,
            y1 - y0};
}

bool WorldRaster::Holds(const Letterbox& box, uint32_t background, const std::vector<SDL_Vertex>& vertices,
                        const Runs& runs) const {
    int x, y, w, h;
    PictureArea(box, x, y, w, h);
    return kept_ && x == left_ && y == top_ && w == width_ && h == height_ && background == background_ &&
           runs == keptRuns_ && SameVertices(vertices, keptVertices_);
}

void WorldRaster::DrawStanding(const Letterbox& box, uint32_t background,
                               const std::vector<SDL_Vertex>& backdrop, const Runs& backdropRuns,
                               const std::vector<SDL_Vertex>& vertices, const Runs& runs) {
    if (span::PixelArea area; span::TargetArea(renderer_, direct_, area)) {
        // The target shows this backdrop already: drawn just now, or copied from a layer.
        if (!Holds(box, background, backdrop, backdropRuns))
            DrawBackdrop(box, background, backdrop, backdropRuns);
        FillRuns(Inside(area), vertices, runs);
        return;
    }
    if (!Holds(box, background, backdrop, backdropRuns) || !pixelsKept_)
        DrawBackdrop(box, background, backdrop, backdropRuns);
    if (pending_) {
        Show(left_, top_, width_, height_, &vertices, &runs);
        return;
    }
    if (vertices.empty()) return;
    // Only where the faces reach: the rest of the target shows this backdrop already.
    const auto [x0, y0, x1, y1] = span::BoundsOf(vertices.data(), vertices.size());
    const float right = static_cast<float>(left_ + width_), bottom = static_cast<float>(top_ + height_);
    const int l = static_cast<int>(std::floor(std::clamp(x0, static_cast<float>(left_), right)));
    const int t = static_cast<int>(std::floor(std::clamp(y0, static_cast<float>(top_), bottom)));
    const int r = static_cast<int>(std::ceil(std::clamp(x1, static_cast<float>(left_), right)));
    const int b = static_cast<int>(std::ceil(std::clamp(y1, static_cast<float>(top_), bottom)));
    if (r > l && b > t) Show(l, t, r - l, b - t, &vertices, &runs);
}

void WorldRaster::Flush() {
    if (pending_) Show(left_, top_, width_, height_, nullptr, nullptr);
}

void WorldRaster::Show(int x, int y, int w, int h, const std::vector<SDL_Vertex>* vertices,
                       const Runs* runs) {
    pending_ = false;
    if (w <= 0 || h <= 0) return;
    // The texture holds a band of the picture's rows, not the whole picture: a whole one would
    // be a second copy of the kept backdrop (2 MB at 540 x 960) only ever read band by band.
    const int bandRows = std::min(height_, BAND_ROWS);
    if (!texture_ || textureWidth_ != width_ || textureHeight_ != bandRows) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, width_, bandRows);
        textureWidth_ = texture_ ? width_ : 0;
        textureHeight_ = texture_ ? bandRows : 0;
        if (!texture_) {
            if (!failed_) Log::Error(std::string("Cannot make the world's texture: ") + SDL_GetError());
            failed_ = true;
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    for (int bandTop = y; bandTop < y + h; bandTop += bandRows) {
        const int rows = std::min(bandRows, y + h - bandTop);
        // The band's columns are the picture's, from its left edge; its rows start at row 0.
        const SDL_Rect region{x - left_, 0, w, rows};
        void* locked = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &region, &locked, &pitch) != 0) {
            failed_ = true;
            return;
        }
        auto* out = static_cast<uint32_t*>(locked);
        const int stride = pitch / 4;
        for (int row = 0; row < rows; ++row) {
            std::memcpy(out + static_cast<ptrdiff_t>(row) * stride,
                        pixels_.data() + static_cast<size_t>(bandTop - top_ + row) * width_ + region.x,
                        static_cast<size_t>(w) * 4);
        }
        if (vertices && runs) FillRuns({out, stride, x, bandTop, w, rows}, *vertices, *runs);
        SDL_UnlockTexture(texture_);
        const SDL_Rect target{x, bandTop, w, rows};
        SDL_RenderCopy(renderer_, texture_, &region, &target);
    }
}

}  // namespace vx
