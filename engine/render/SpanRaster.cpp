#include "engine/render/SpanRaster.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx::span {
namespace {

// Triangles this big on average (in pixels) are filled as rows of pixels.
constexpr float ROWS_FROM_AREA = 150;

uint32_t Pack(SDL_Color c) {
    return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
           static_cast<uint32_t>(c.g) << 8 | c.b;
}

// A row of pixels in one colour, four at a time where the processor can (the compiler leaves
// this loop one pixel at a time).
inline void Fill(uint32_t* p, int n, uint32_t colour) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    if (n >= 4) {
        // Four at a time; the last four end exactly at the row's end, overlapping the ones
        // before when the row is not a multiple of four (most rows of a unit's faces are short).
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), four);
        }
        if (i + 4 <= n) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
            i += 4;
        }
        if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), four);
        return;
    }
#endif
    for (int i = 0; i < n; ++i) p[i] = colour;
}

// A row of pixels in one colour where `room` pixels from p on are the area's: most rows of a
// unit's faces are a few pixels long, and those up to eight are written as eight, each pixel
// past the row's end written back as it was (the same thread reads and writes them), without a
// branch on the row's length.
inline void FillShort(uint32_t* p, int n, int room, uint32_t colour) {
#if defined(__SSE2__)
    if (n <= 8 && room >= 8) {
        const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
        const __m128i count = _mm_set1_epi32(n);
        const __m128i first = _mm_cmpgt_epi32(count, _mm_setr_epi32(0, 1, 2, 3));
        const __m128i second = _mm_cmpgt_epi32(count, _mm_setr_epi32(4, 5, 6, 7));
        auto* q = reinterpret_cast<__m128i*>(p);
        const __m128i a = _mm_loadu_si128(q), b = _mm_loadu_si128(q + 1);
        _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(first, four), _mm_andnot_si128(first, a)));
        _mm_storeu_si128(q + 1, _mm_or_si128(_mm_and_si128(second, four), _mm_andnot_si128(second, b)));
        return;
    }
#endif
    (void)room;
    Fill(p, n, colour);
}

// One translucent colour (alpha 1..254 for Shifted) over a row of pixels, in either rounding:
// every channel, alpha included, becomes d * keep / 255 (or >> 8) plus the colour's own share.
template <Blend B>
void BlendPixels(uint32_t* p, int n, SDL_Color c) {
    const uint32_t a = c.a, keep = 255 - a;
    auto share = [a](uint32_t v) { return B == Blend::Exact ? v * a / 255 : v * a >> 8; };
    auto part = [keep](uint32_t d) { return B == Blend::Exact ? d * keep / 255 : d * keep >> 8; };
    const uint32_t sa = B == Blend::Exact ? a : share(255);
    const uint32_t sr = share(c.r), sg = share(c.g), sb = share(c.b);
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes: d * keep fits, and for every x up to 255 * 255,
    // x / 255 is (x + 1 + (x >> 8)) >> 8 exactly.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i add = _mm_setr_epi16(static_cast<short>(sb), static_cast<short>(sg), static_cast<short>(sr),
                                       static_cast<short>(sa), static_cast<short>(sb), static_cast<short>(sg),
                                       static_cast<short>(sr), static_cast<short>(sa));
    auto lanes = [&](__m128i d) {
        __m128i x = _mm_mullo_epi16(d, k);
        if constexpr (B == Blend::Exact) {
            x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        } else {
            x = _mm_srli_epi16(x, 8);
        }
        return _mm_add_epi16(x, add);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lo = lanes(_mm_unpacklo_epi8(d, zero)), hi = lanes(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t d = p[i];
        p[i] = (part(d >> 24) + sa) << 24 | (part(d >> 16 & 255) + sr) << 16 |
               (part(d >> 8 & 255) + sg) << 8 | (part(d & 255) + sb);
    }
}

// x / 255 for each 16-bit lane up to 255 * 255.
#if defined(__SSE2__)
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
#endif

// A white text of this coverage over the pixels, as the renderer copies it with no tint: the
// coverage as alpha, d * (255 - a) >> 8 plus 255 * a >> 8 (alpha too); 0 keeps, 255 covers.
void CoverWhite(uint32_t* p, const uint8_t* coverage, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, coverage + i, 4);
        if (four == 0) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i a8 = _mm_cvtsi32_si128(static_cast<int>(four));
        const __m128i a16 = _mm_unpacklo_epi8(a8, zero);     // a0 a1 a2 a3 (16-bit)
        const __m128i pairs = _mm_unpacklo_epi16(a16, a16);  // a0 a0 a1 a1 a2 a2 a3 a3
        const __m128i alo = _mm_unpacklo_epi32(pairs, pairs), ahi = _mm_unpackhi_epi32(pairs, pairs);
        auto lanes = [&](__m128i dd, __m128i a) {
            const __m128i keep = _mm_sub_epi16(full, a);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(dd, keep), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(full, a), 8));
        };
        __m128i out =
            _mm_packus_epi16(lanes(_mm_unpacklo_epi8(d, zero), alo), lanes(_mm_unpackhi_epi8(d, zero), ahi));
        // No coverage keeps the pixel, full coverage is white.
        const __m128i a32 = _mm_unpacklo_epi16(a16, zero);
        const __m128i none = _mm_cmpeq_epi32(a32, zero), whole = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255));
        out = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
        out = _mm_or_si128(whole, out);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), out);
    }
#endif
    for (; i < n; ++i) {
        const uint32_t a = coverage[i];
        if (a == 0) continue;
        if (a == 255) {
            p[i] = 0xFFFFFFFFu;
            continue;
        }
        const uint32_t d = p[i], keep = 255 - a, s = 255 * a >> 8;
        p[i] = (((d >> 24) * keep >> 8) + s) << 24 | (((d >> 16 & 255) * keep >> 8) + s) << 16 |
               (((d >> 8 & 255) * keep >> 8) + s) << 8 | (((d & 255) * keep >> 8) + s);
    }
}

// A white text tinted (and its alpha scaled), as the renderer copies it then: alpha a =
// coverage * tint.a / 255, then d * (255 - a) / 255 plus tint * a / 255 (alpha: plus a).
void CoverTinted(uint32_t* p, const uint8_t* coverage, int n, SDL_Color tint) {
    int i = 0;
    const uint32_t ta = tint.a;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i mod = _mm_set1_epi16(static_cast<short>(ta));
    const __m128i colour = _mm_setr_epi16(tint.b, tint.g, tint.r, 255, tint.b, tint.g, tint.r, 255);
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, coverage + i, 4);
        if (four == 0) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i a16 =
            Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), mod));
        const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
        const __m128i alo = _mm_unpacklo_epi32(pairs, pairs), ahi = _mm_unpackhi_epi32(pairs, pairs);
        auto lanes = [&](__m128i dd, __m128i a) {
            return _mm_add_epi16(Div255(_mm_mullo_epi16(dd, _mm_sub_epi16(full, a))),
                                 Div255(_mm_mullo_epi16(colour, a)));
        };
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(p + i),
            _mm_packus_epi16(lanes(_mm_unpacklo_epi8(d, zero), alo), lanes(_mm_unpackhi_epi8(d, zero), ahi)));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t a = coverage[i] * ta / 255;
        if (a == 0) continue;
        const uint32_t d = p[i], keep = 255 - a;
        p[i] = ((d >> 24) * keep / 255 + a) << 24 | ((d >> 16 & 255) * keep / 255 + tint.r * a / 255) << 16 |
               ((d >> 8 & 255) * keep / 255 + tint.g * a / 255) << 8 |
               ((d & 255) * keep / 255 + tint.b * a / 255);
    }
}

}  // namespace

void CoverRow(uint32_t* pixels, const uint8_t* coverage, int count, SDL_Color tint) {
    if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
        CoverWhite(pixels, coverage, count);
    } else if (tint.a != 0) {
        CoverTinted(pixels, coverage, count, tint);
    }
}

bool DirectFormat(const SDL_Surface* surface) {
    if (!surface) return false;
    const uint32_t format = surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

bool TargetArea(SDL_Renderer* renderer, SDL_Surface* surface, PixelArea& area) {
    if (!surface || SDL_GetRenderTarget(renderer)) return false;
    SDL_RenderFlush(renderer);  // what the renderer still holds goes first
    SDL_Rect clip{0, 0, surface->w, surface->h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect set;
        SDL_RenderGetClipRect(renderer, &set);
        if (!SDL_IntersectRect(&clip, &set, &clip)) clip = {0, 0, 0, 0};
    }
    const int pitch = surface->pitch / 4;
    area = {static_cast<uint32_t*>(surface->pixels) + static_cast<ptrdiff_t>(clip.y) * pitch + clip.x,
            pitch,
            clip.x,
            clip.y,
            clip.w,
            clip.h};
    return true;
}

void FillRow(uint32_t* pixels, int count, uint32_t colour) {
    Fill(pixels, count, colour);
}

void BlendRow(uint32_t* pixels, int count, SDL_Color colour, Blend blend) {
    if (blend == Blend::Exact) {
        BlendPixels<Blend::Exact>(pixels, count, colour);
    } else if (colour.a == 255) {
        Fill(pixels, count, Pack(colour));
    } else if (colour.a != 0) {
        BlendPixels<Blend::Shifted>(pixels, count, colour);
    }
}

bool LargeOnAverage(const SDL_Vertex* vertices, size_t count) {
    float area = 0;
    for (size_t i = 0; i + 2 < count; i += 3) {
        const SDL_FPoint a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return !(area < ROWS_FROM_AREA * static_cast<float>(count / 3));
}

void FillTriangles(const PixelArea& area, const SDL_Vertex* vertices, size_t count, bool translucent,
                   Blend blend) {
    if (!area.pixels || area.width <= 0 || area.height <= 0) return;
    // Kept in locals: the pixels written could otherwise be taken for the area's own fields,
    // read again after every row.
    uint32_t* const pixels = area.pixels;
    const ptrdiff_t pitch = area.pitch;
    const int left = area.left, top = area.top, right = left + area.width, bottom = top + area.height;
    // One row function per way of writing a pixel, so a row does not choose again.
    auto rows = [=](const SDL_Vertex* t, auto write) {
        Rows(t[0].position, t[1].position, t[2].position, top, bottom, [=](int y, int x0, int x1) {
            x0 = std::max(x0, left);
            x1 = std::min(x1, right);
            if (x1 <= x0) return;
            write(pixels + static_cast<ptrdiff_t>(y - top) * pitch + (x0 - left), x1 - x0, right - x0);
        });
    };
    for (size_t i = 0; i + 2 < count; i += 3) {
        const SDL_Vertex* t = vertices + i;
        const SDL_Color c = t[0].color;
        // A colour that covers what is under it is written as it is, in either call.
        const bool blends = translucent && c.a != 255;
        if (!blends) {
            const uint32_t packed = Pack(c);
            rows(t, [packed](uint32_t* p, int n, int room) { FillShort(p, n, room, packed); });
        } else if (blend == Blend::Exact) {
            rows(t, [c](uint32_t* p, int n, int) { BlendPixels<Blend::Exact>(p, n, c); });
        } else if (c.a != 0) {
            rows(t, [c](uint32_t* p, int n, int) { BlendPixels<Blend::Shifted>(p, n, c); });
        }
    }
}

}  // namespace vx::span
