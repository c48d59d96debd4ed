#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PixelRect.h"
#include "engine/render/SpanRaster.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace vx {

/// Flat 2D shapes on an SDL renderer, in its pixels (y down): what the UI, the effects, the
/// badges and the intro are drawn with. Opaque colours are written without blending (much faster
/// in the software renderer); translucent ones are blended. Colours are 0..1 and clamped.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// From now on, while the renderer draws into `surface` (the software renderer's own
    /// target, 32-bit ARGB), rectangles, rows and small translucent shapes are written straight
    /// into its pixels: the very pixels the renderer gives them, without its setup for every
    /// rectangle and its blending one pixel at a time. Null: everything through the renderer.
    void DrawInto(SDL_Surface* surface);
    /// The target's pixels inside the renderer's clip, when they are drawn into directly now.
    bool Direct(span::PixelArea& area);

    /// Draws a white text's coverage (width × height, row by row) with its top-left corner at
    /// (x, y), tinted: the pixels the renderer gives the text's texture copied there with this
    /// colour and alpha modulation. False (nothing drawn) when not drawing directly, or when
    /// `whole` and the text would not land whole inside the clip.
    bool CopyText(const uint8_t* coverage, int width, int height, float x, float y, SDL_Color tint,
                  bool whole = false);

    void FillRect(float x, float y, float w, float h, Color color);
    /// A rectangle with circular corners of `radius` (clamped to half the shorter side).
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color color);
    void FillEllipse(float cx, float cy, float rx, float ry, Color color);
    /// A pie slice of the ellipse from `startDeg`, sweeping `sweepDeg` clockwise on screen
    /// (0° = up).
    void FillPie(float cx, float cy, float rx, float ry, float startDeg, float sweepDeg, Color color);
    /// The same slice cut from a rectangle instead of an ellipse (a radially filled image).
    void FillRectPie(float x, float y, float w, float h, float startDeg, float sweepDeg, Color color);
    void Line(Vector2 a, Vector2 b, float width, Color color);
    /// An arc band between radii inner and outer, from startDeg sweeping sweepDeg clockwise.
    void Arc(float cx, float cy, float inner, float outer, float startDeg, float sweepDeg, Color color);
    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color);

    /// Draws the collected vertices (triangles, three per face) with one call.
    void Flush(const std::vector<SDL_Vertex>& vertices, bool translucent);
    void Flush(const SDL_Vertex* vertices, size_t count, bool translucent);

    /// From now until EndBounds, the pixels everything drawn may touch are gathered (how the
    /// renderer learns where a UI element drew). With `draw` false nothing reaches the renderer:
    /// the shapes are only measured.
    void BeginBounds(bool draw);
    /// Adds a rectangle the caller draws itself (a text, a picture) to the gathered bounds.
    void AddBounds(float x, float y, float w, float h);
    /// Stops gathering; the pixels touched since BeginBounds.
    PixelRect EndBounds();
    /// False while only measuring: callers drawing on their own draw nothing either.
    bool drawing() const { return drawing_; }

private:
    void AddBounds(const SDL_Vertex* vertices, size_t count);
    /// Triangles from the centre to each pair of neighbouring rim points; `convex` when the
    /// shape they make is.
    void Fan(float cx, float cy, const std::vector<Vector2>& rim, Color color, bool convex);
    /// Fills the fan in scratch_ (opaque, convex) as one run of pixels per row.
    void ConvexRows(SDL_Color color);
    /// Fills the triangles in scratch_ (translucent) into the stamp texture and copies it over
    /// the target, blending; false when that cannot be done (nothing drawn).
    bool Stamp(SDL_Color color);
    /// Adds the rows of pixels of one triangle to rects_.
    void Spans(const SDL_Vertex* triangle);
    /// Adds the pixels [left, right) of row y to rects_: a row that continues the one above at the
    /// same place makes it one row taller.
    void AddRow(int y, int left, int right);
    /// Fills rects_ in this colour, blended or written as it is, and empties it.
    void FlushRects(SDL_Color color, bool blend);
    /// Fills the triangles in scratch_ (translucent) straight into the target's pixels: the
    /// pixels Stamp gives; false when Stamp would not take it either (nothing drawn).
    bool StampDirect(SDL_Color color, const span::PixelArea& area);

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<Vector2> rim_;
    std::vector<SDL_Rect> rects_;
    std::vector<std::pair<int, int>> rows_;  // a convex shape's pixels [first, second) per row
    SDL_Texture* stamp_ = nullptr;           // a small translucent shape's own picture
    std::vector<uint8_t> mask_;              // the pixels of a shape stamped directly
    SDL_Surface* direct_ = nullptr;          // the target drawn into directly, if any
    int stampWidth_ = 0, stampHeight_ = 0;
    bool gathering_ = false, drawing_ = true;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;  // gathered so far (max < min: nothing)
};

}  // namespace vx
