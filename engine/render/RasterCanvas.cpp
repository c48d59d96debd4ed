/*
 * Draws shapes and text into an SDL surface in memory through a software renderer, then writes
 * that surface out as PNG. Create builds the surface and renderer and paints the background;
 * shapes go through the painter, while text is copied from cached textures. All of them share the
 * one renderer, so later calls draw over earlier ones, and SavePng writes what has been drawn so
 * far.
 */
#include "engine/render/RasterCanvas.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/MediaLibraries.h"
#include "engine/render/Painter.h"
#include "engine/render/TextCache.h"

namespace vx {

std::unique_ptr<RasterCanvas> RasterCanvas::Create(int width, int height, Color background) {
    // A width or height below 1 is raised to 1, so the surface has at least one pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("Cannot make a picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Cannot draw a picture: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // From here the canvas owns both the surface and the renderer; before this point each failure
    // has to free what was already made.
    std::unique_ptr<RasterCanvas> canvas(new RasterCanvas(surface, renderer));
    canvas->FillRect(0, 0, static_cast<float>(width), static_cast<float>(height), background);
    return canvas;
}

RasterCanvas::RasterCanvas(SDL_Surface* surface, SDL_Renderer* renderer)
    : surface_(surface),
      renderer_(renderer),
      painter_(std::make_unique<Painter>(renderer)),
      text_(std::make_unique<TextCache>(renderer)) {}

RasterCanvas::~RasterCanvas() {
    text_.reset();  // its textures belong to the renderer
    painter_.reset();
    // The renderer draws into the surface's pixels, so it goes first and the surface last.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void RasterCanvas::FillRect(float x, float y, float w, float h, Color color) {
    painter_->FillRect(x, y, w, h, color);
}

void RasterCanvas::Line(Vector2 a, Vector2 b, float width, Color color) {
    painter_->Line(a, b, width, color);
}

void RasterCanvas::FillCircle(Vector2 centre, float radius, Color color) {
    painter_->FillEllipse(centre.x, centre.y, radius, radius, color);
}

void RasterCanvas::Text(float x, float y, std::string_view text, int pixelSize, Color color, Anchor anchor,
                        bool bold) {
    const TextCache::Text t = text_->Get(text, pixelSize, bold, TextCache::LineAlign::Left);
    if (!t.texture) return;
    // The tint is state left on the texture, so colour and alpha are both set before each copy.
    // Channels are clamped, then rounded: 0.5 gives 128, and 1.7 gives 255.
    SDL_SetTextureColorMod(t.texture, static_cast<Uint8>(std::lround(Mathf::Clamp01(color.r) * 255)),
                           static_cast<Uint8>(std::lround(Mathf::Clamp01(color.g) * 255)),
                           static_cast<Uint8>(std::lround(Mathf::Clamp01(color.b) * 255)));
    SDL_SetTextureAlphaMod(t.texture, static_cast<Uint8>(std::lround(Mathf::Clamp01(color.a) * 255)));
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    // For a text 100 wide at x = 300, Start puts the left edge at 300, Middle at 250 and End at
    // 200.
    const float left = anchor == Anchor::Start ? x : anchor == Anchor::Middle ? x - w / 2 : x - w;
    // The texture's box runs from the line's top to its bottom; its baseline sits at about four
    // fifths of the height for these fonts.
    const SDL_FRect to{left, y - h * 0.8f, w, h};
    // With y = 100 and a height of 20 the box starts at 84, which leaves 4 pixels below the
    // baseline for descenders.
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &to);
}

bool RasterCanvas::SavePng(const std::string& path) {
    // SDL may still hold queued drawing commands; without the flush the surface could lack the
    // latest shapes.
    SDL_RenderFlush(renderer_);
    bool ok = false;
    const media::ImageFunctions* images = media::Images();
    if (SDL_RWops* out = images ? SDL_RWFromFile(path.c_str(), "wb") : nullptr) {
        // The 0 keeps the stream open, so the close below can report a failed final write.
        ok = images->SavePNG_RW(surface_, out, 0) == 0;
        // The close stands first in the condition so that it runs even when saving has already
        // failed.
        ok = SDL_RWclose(out) == 0 && ok;
    }
    if (!ok) {
        Log::Error("Cannot write the picture " + path + ": " + SDL_GetError());
        std::error_code ec;
        // Keeps a half-written picture from staying behind. Only a regular file is removed, and
        // the error_code overloads keep a failure here from throwing.
        if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    }
    return ok;
}

}  // namespace vx
