#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/SpanRaster.h"

namespace vx {
namespace {

constexpr int W = 96, H = 80;
constexpr uint32_t GROUND = 0xFF204060;

SDL_Vertex V(float x, float y, SDL_Color c) {
    SDL_Vertex v;
    v.position = {x, y};
    v.color = c;
    v.tex_coord = {0, 0};
    return v;
}

// A software renderer on an ARGB8888 surface, as the offscreen frame is drawn.
struct SoftTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftTarget() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, GROUND >> 16 & 255, GROUND >> 8 & 255, GROUND & 255, 255);
        SDL_RenderClear(renderer);
    }
    ~SoftTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t At(int x, int y) {
        SDL_RenderFlush(renderer);
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

struct Buffer {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(W * H, GROUND);
    span::PixelArea Area() { return {pixels.data(), W, 0, 0, W, H}; }
};

// A mesh of many small triangles on a grid jittered by less than a quarter step, so that no
// triangle folds over (each quad cut along a random diagonal):
// every inner edge is shared by two triangles, at every slope. It covers at least the
// rectangle INNER.
constexpr int INNER_LEFT = 8, INNER_TOP = 8, INNER_RIGHT = W - 8, INNER_BOTTOM = H - 8;
std::vector<SDL_Vertex> Mesh(SDL_Color c) {
    std::mt19937 dice(11);
    std::uniform_real_distribution<float> jitter(-0.7f, 0.7f);
    constexpr int N = 24;
    const float stepX = (W - 8.0f) / N, stepY = (H - 8.0f) / N;
    std::vector<SDL_FPoint> grid;
    for (int j = 0; j <= N; ++j) {
        for (int i = 0; i <= N; ++i) {
            const bool border = i == 0 || j == 0 || i == N || j == N;
            grid.push_back({4 + stepX * static_cast<float>(i) + (border ? 0 : jitter(dice)),
                            4 + stepY * static_cast<float>(j) + (border ? 0 : jitter(dice))});
        }
    }
    std::vector<SDL_Vertex> out;
    auto add = [&](SDL_FPoint a, SDL_FPoint b, SDL_FPoint d) {
        for (SDL_FPoint p : {a, b, d}) out.push_back(V(p.x, p.y, c));
    };
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < N; ++i) {
            const SDL_FPoint a = grid[j * (N + 1) + i], b = grid[j * (N + 1) + i + 1];
            const SDL_FPoint d = grid[(j + 1) * (N + 1) + i], e = grid[(j + 1) * (N + 1) + i + 1];
            if (dice() % 2) {
                add(a, b, e);
                add(a, e, d);
            } else {
                add(a, b, d);
                add(b, e, d);
            }
        }
    }
    return out;
}

// Triangles that share edges cover each pixel once: a translucent mesh blended twice anywhere
// (or left open anywhere inside) shows it. Both roundings.
TEST(SpanRasterTest, TrianglesSharingEdgesCoverEveryPixelOnce) {
    const SDL_Color c{250, 30, 10, 128};
    for (span::Blend blend : {span::Blend::Exact, span::Blend::Shifted}) {
        // The colour blended once, from a triangle over the whole buffer.
        Buffer once;
        const SDL_Vertex cover[3] = {V(-1, -1, c), V(3 * W, -1, c), V(-1, 3 * H, c)};
        span::FillTriangles(once.Area(), cover, 3, true, blend);
        const uint32_t blended = once.pixels[H / 2 * W + W / 2];
        ASSERT_NE(blended, GROUND);
        const std::vector<SDL_Vertex> mesh = Mesh(c);
        Buffer all;
        span::FillTriangles(all.Area(), mesh.data(), mesh.size(), true, blend);
        int wrong = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const uint32_t p = all.pixels[y * W + x];
                const bool inner = x >= INNER_LEFT && x < INNER_RIGHT && y >= INNER_TOP && y < INNER_BOTTOM;
                wrong += p != blended && (inner || p != GROUND) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels blended twice or left open, rounding " << static_cast<int>(blend);
    }
}

// Large faces are filled exactly as the Painter fills them through the renderer (its rows of
// pixels and the renderer's blend), opaque and translucent, clipped at the target's edges.
TEST(SpanRasterTest, LargeFacesAreThePaintersPixels) {
    std::mt19937 dice(5);
    std::uniform_real_distribution<float> x(-20, W + 20), y(-20, H + 20);
    std::uniform_int_distribution<int> byte(0, 255);
    for (bool translucent : {false, true}) {
        std::vector<SDL_Vertex> faces;
        for (int i = 0; i < 12; ++i) {
            const SDL_Color c{static_cast<Uint8>(byte(dice)), static_cast<Uint8>(byte(dice)),
                              static_cast<Uint8>(byte(dice)),
                              static_cast<Uint8>(translucent ? 20 + byte(dice) % 220 : 255)};
            for (int k = 0; k < 3; ++k) faces.push_back(V(x(dice), y(dice), c));
        }
        ASSERT_TRUE(span::LargeOnAverage(faces.data(), faces.size()));
        SoftTarget target;
        Painter painter(target.renderer);
        painter.Flush(faces, translucent);
        Buffer ours;
        span::FillTriangles(ours.Area(), faces.data(), faces.size(), translucent, span::Blend::Exact);
        int differ = 0;
        for (int py = 0; py < H; ++py) {
            for (int px = 0; px < W; ++px) differ += target.At(px, py) != ours.pixels[py * W + px] ? 1 : 0;
        }
        EXPECT_EQ(differ, 0) << (translucent ? "translucent" : "opaque");
    }
}

// Small faces blend with the rounding of the renderer's own triangles, which they were drawn
// with before: inside a face (away from its edges, where the two rules may differ) the pixels
// agree for every alpha.
TEST(SpanRasterTest, SmallFacesBlendAsTheRenderersTriangles) {
    for (int alpha = 1; alpha < 256; alpha += 13) {
        const SDL_Color c{200, 90, static_cast<Uint8>(alpha), static_cast<Uint8>(alpha)};
        const SDL_Vertex face[3] = {V(10, 10, c), V(60, 10, c), V(10, 60, c)};
        SoftTarget target;
        SDL_SetRenderDrawBlendMode(target.renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(target.renderer, nullptr, face, 3, nullptr, 0);
        Buffer ours;
        span::FillTriangles(ours.Area(), face, 3, true, span::Blend::Shifted);
        EXPECT_EQ(ours.pixels[20 * W + 20], target.At(20, 20)) << "alpha " << alpha;
    }
}

// A small translucent round shape the Painter fills itself blends as the renderer's triangles
// did: inside it (away from the thin triangles' edges) the pixels are those of the same fan
// drawn by the renderer, for every alpha.
TEST(SpanRasterTest, SmallTranslucentShapesBlendAsTheRenderersTriangles) {
    const float cx = 40.3f, cy = 37.6f, r = 12;
    // Twelve pieces, their edges every 30 degrees from straight up: a point 15 degrees round and
    // half way out lies well inside one of them.
    const int px = static_cast<int>(cx + 0.5f * r * std::sin(0.2618f));
    const int py = static_cast<int>(cy - 0.5f * r * std::cos(0.2618f));
    for (int alpha = 5; alpha < 255; alpha += 25) {
        const Color color{0.8f, 0.3f, 0.6f, static_cast<float>(alpha) / 255};
        SoftTarget ours;
        {
            Painter painter(ours.renderer);
            painter.FillEllipse(cx, cy, r, r, color);
        }
        SoftTarget theirs;
        const SDL_Color c{204, 77, 153, static_cast<Uint8>(alpha)};
        std::vector<SDL_Vertex> fan;
        for (int i = 0; i < 12; ++i) {
            const float a0 = 0.5235988f * static_cast<float>(i), a1 = 0.5235988f * static_cast<float>(i + 1);
            fan.push_back(V(cx, cy, c));
            fan.push_back(V(cx + r * std::sin(a0), cy - r * std::cos(a0), c));
            fan.push_back(V(cx + r * std::sin(a1), cy - r * std::cos(a1), c));
        }
        SDL_SetRenderDrawBlendMode(theirs.renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(theirs.renderer, nullptr, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
        ASSERT_NE(theirs.At(px, py), GROUND);
        EXPECT_EQ(ours.At(px, py), theirs.At(px, py)) << "alpha " << alpha;
        EXPECT_EQ(ours.At(2, 2), GROUND) << "outside the shape nothing changes";
    }
}

}  // namespace
}  // namespace vx
