#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx {

/// Flat-coloured triangles filled row by row, the one pixel rule every filled shape of the
/// frame follows: a pixel belongs to a triangle when its centre lies inside it, each row
/// half-open on the right and the triangle half-open at the bottom. Two triangles that share an
/// edge compute the very same x for it (see Edge), so they cover every pixel along it exactly
/// once: no gaps, no pixel drawn twice.
namespace span {

/// First pixel whose centre lies at or right of (below) v: pixels cover [ceil(v - 0.5), ...).
/// Coordinates stay well inside int's range (callers drop anything farther out than FAR).
inline int FirstCentre(float v) {
    const float x = v - 0.5f;
    const int i = static_cast<int>(x);
    return i + (static_cast<float>(i) < x ? 1 : 0);
}

/// Triangles reaching farther than this from the origin (in pixels) are not drawn at all.
constexpr float FAR = 1e6f;

/// The smallest box holding `count` (at least one) vertices' positions.
struct Bounds {
    float x0, y0, x1, y1;
};
inline Bounds BoundsOf(const SDL_Vertex* vertices, size_t count) {
    Bounds b{vertices[0].position.x, vertices[0].position.y, vertices[0].position.x, vertices[0].position.y};
    for (size_t i = 1; i < count; ++i) {
        const SDL_FPoint p = vertices[i].position;
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

/// An edge of a triangle as rows see it. Its ends are taken in one order whichever triangle
/// asks, and x is always computed the same way from them, so two triangles sharing the edge
/// compute the very same x and their rows meet without a gap or an overlap.
struct Edge {
    float x0, y0, slope;
    Edge(SDL_FPoint a, SDL_FPoint b) {
        if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
        x0 = a.x;
        y0 = a.y;
        slope = b.y == a.y ? 0 : (b.x - a.x) / (b.y - a.y);
    }
    float At(float y) const { return x0 + (y - y0) * slope; }
};

/// Calls row(y, left, right) for the rows y in [from, to) between edge `a` and edge `upper`
/// above row `middle`, `lower` from there on, with the pixels [left, right) (never empty). Four
/// rows at a time where the processor can, with the very same arithmetic as one at a time.
template <class Row>
void RowsBetween(const Edge& a, const Edge& upper, const Edge& lower, int middle, int from, int to,
                 Row& row) {
    int y = from;
#if defined(__SSE2__)
    const __m128 ax = _mm_set1_ps(a.x0), ay = _mm_set1_ps(a.y0), as = _mm_set1_ps(a.slope);
    const __m128 ux = _mm_set1_ps(upper.x0), uy = _mm_set1_ps(upper.y0), us = _mm_set1_ps(upper.slope);
    const __m128 lx = _mm_set1_ps(lower.x0), ly = _mm_set1_ps(lower.y0), ls = _mm_set1_ps(lower.slope);
    const __m128i split = _mm_set1_epi32(middle);
    const __m128 half = _mm_set1_ps(0.5f);
    // FirstCentre of four values.
    auto first = [half](__m128 v) {
        const __m128 x = _mm_sub_ps(v, half);
        const __m128i i = _mm_cvttps_epi32(x);
        return _mm_sub_epi32(i, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(i), x)));
    };
    alignas(16) int lefts[4], rights[4];
    // The last rows too, four computed and only those asked for called: most triangles are a
    // unit's small faces, a few rows each, often on both sides of the middle corner.
    for (; y < to; y += 4) {
        const __m128i rows4 = _mm_setr_epi32(y, y + 1, y + 2, y + 3);
        const __m128 centre = _mm_add_ps(_mm_cvtepi32_ps(rows4), half);
        const __m128 xa = _mm_add_ps(ax, _mm_mul_ps(_mm_sub_ps(centre, ay), as));
        const __m128 xu = _mm_add_ps(ux, _mm_mul_ps(_mm_sub_ps(centre, uy), us));
        const __m128 xl = _mm_add_ps(lx, _mm_mul_ps(_mm_sub_ps(centre, ly), ls));
        const __m128 above = _mm_castsi128_ps(_mm_cmplt_epi32(rows4, split));
        const __m128 xb = _mm_or_ps(_mm_and_ps(above, xu), _mm_andnot_ps(above, xl));
        _mm_store_si128(reinterpret_cast<__m128i*>(lefts), first(_mm_min_ps(xb, xa)));
        _mm_store_si128(reinterpret_cast<__m128i*>(rights), first(_mm_max_ps(xb, xa)));
        const int rows = std::min(4, to - y);
        for (int k = 0; k < rows; ++k) {
            if (rights[k] > lefts[k]) row(y + k, lefts[k], rights[k]);
        }
    }
#endif
    for (; y < to; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        const float xa = a.At(centre), xb = (y < middle ? upper : lower).At(centre);
        const int left = FirstCentre(std::min(xa, xb)), right = FirstCentre(std::max(xa, xb));
        if (right > left) row(y, left, right);
    }
}

/// Calls row(y, left, right) for every row y in [top, bottom) the triangle covers, with the
/// pixels [left, right) of that row (never empty), from the top row down.
template <class Row>
void Rows(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, int top, int bottom, Row&& row) {
    SDL_FPoint p[3] = {a, b, c};
    auto before = [](SDL_FPoint u, SDL_FPoint v) { return u.y < v.y || (u.y == v.y && u.x < v.x); };
    if (before(p[1], p[0])) std::swap(p[0], p[1]);
    if (before(p[2], p[1])) std::swap(p[1], p[2]);
    if (before(p[1], p[0])) std::swap(p[0], p[1]);
    // Far outside the target (or not a number) nothing is drawn, and the pixel arithmetic
    // stays in range.
    if (!(p[0].y >= -FAR && p[2].y <= FAR && std::fabs(p[0].x) <= FAR && std::fabs(p[1].x) <= FAR &&
          std::fabs(p[2].x) <= FAR))
        return;
    const int first = std::max(FirstCentre(p[0].y), top), last = std::min(FirstCentre(p[2].y), bottom);
    if (first >= last) return;  // no row's centre inside (a sliver, or outside the rows asked)
    const Edge longEdge(p[0], p[2]), upper(p[0], p[1]), lower(p[1], p[2]);
    const int middle = FirstCentre(p[1].y);
    // Rows whose centres lie above the middle corner end on the upper edge, the others on the
    // lower one.
    RowsBetween(longEdge, upper, lower, middle, first, last, row);
}

/// How a translucent colour goes over the pixels under it. The two roundings are those the
/// renderer has always drawn with: Exact for shapes drawn as rows of pixels (large faces, the
/// UI), Shifted for the small faces of a unit.
enum class Blend : uint8_t {
    Exact,   // d * (255 - a) / 255 + s * a / 255 (alpha: + a), each product rounded down
    Shifted  // d * (255 - a) >> 8 + s * a >> 8 (alpha: s = 255); a = 0 keeps d, a = 255 gives s
};

/// A rectangle of 32-bit pixels (0xAARRGGBB words) that triangles are filled into: its pixel
/// (x, y) in target pixels is pixels[(y - top) * pitch + (x - left)].
struct PixelArea {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int left = 0, top = 0, width = 0, height = 0;
};

/// A surface whose pixels are 0xAARRGGBB words, or 0x..RRGGBB words whose top byte nothing
/// reads (a window's 24-bit picture): the red, green and blue written into it are those the
/// renderer writes.
bool DirectFormat(const SDL_Surface* surface);

/// The pixels of `surface` (of a DirectFormat, the software renderer's own target) inside the
/// renderer's clip, when the renderer draws into it now (not into a texture): drawing into them
/// is drawing what the renderer would. False otherwise.
bool TargetArea(SDL_Renderer* renderer, SDL_Surface* surface, PixelArea& area);

/// Sets `count` pixels to `colour`.
void FillRow(uint32_t* pixels, int count, uint32_t colour);

/// Blends `count` pixels with a translucent colour in this rounding (Shifted: alpha 0 keeps
/// them, 255 covers them).
void BlendRow(uint32_t* pixels, int count, SDL_Color colour, Blend blend);

/// Copies a white text's row of coverage (0..255 a pixel) over `count` pixels, tinted, as the
/// renderer copies a white texture with that alpha under a colour and alpha modulation (its two
/// roundings: one for no tint at all, one for any other).
void CoverRow(uint32_t* pixels, const uint8_t* coverage, int count, SDL_Color tint);

/// Fills `count / 3` triangles in drawing order, each in the colour of its first vertex,
/// clipped to the area. Opaque colours are written as they are; a translucent call blends each
/// pixel with `blend`.
void FillTriangles(const PixelArea& area, const SDL_Vertex* vertices, size_t count, bool translucent,
                   Blend blend);

/// Whether the triangles of a call are large on average (150 pixels and up). The Painter fills
/// those as rows of pixels and leaves small ones to the renderer's own triangle fill; the
/// rounding of a translucent call follows the same choice (Exact for large, Shifted for small).
bool LargeOnAverage(const SDL_Vertex* vertices, size_t count);

}  // namespace span
}  // namespace vx
