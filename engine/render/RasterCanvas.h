#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace vx {

class Painter;
class TextCache;

/// A picture drawn in code and saved as PNG, with no window and no display: charts and other
/// figures the tools write. Pixels, y down, origin at the top left; colours 0..1. Text uses the
/// game's DejaVu fonts (nothing is drawn without them).
class RasterCanvas {
public:
    enum class Anchor { Start, Middle, End };

    /// A canvas of width × height pixels filled with `background`; null (logged) when SDL
    /// cannot make it.
    static std::unique_ptr<RasterCanvas> Create(int width, int height, Color background);
    ~RasterCanvas();
    RasterCanvas(const RasterCanvas&) = delete;
    RasterCanvas& operator=(const RasterCanvas&) = delete;

    void FillRect(float x, float y, float w, float h, Color color);
    void Line(Vector2 a, Vector2 b, float width, Color color);
    void FillCircle(Vector2 centre, float radius, Color color);
    /// One line of text whose baseline's start, middle or end is at (x, y).
    void Text(float x, float y, std::string_view text, int pixelSize, Color color, Anchor anchor, bool bold);
    /// Writes the picture; false (logged) when the file cannot be written whole.
    bool SavePng(const std::string& path);

private:
    RasterCanvas(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<TextCache> text_;
};

}  // namespace vx
