#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Painter.h"

namespace vx {
namespace {

constexpr int W = 120, H = 90;

// Two software renderers on ARGB8888 surfaces holding the same noise (every channel, alpha
// too): one painter draws through the renderer, the other straight into its surface.
struct Pair {
    SDL_Surface* surface[2];
    SDL_Renderer* renderer[2];
    Painter* painter[2];
    explicit Pair(std::mt19937& dice) {
        for (int i = 0; i < 2; ++i) {
            surface[i] = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer[i] = SDL_CreateSoftwareRenderer(surface[i]);
            painter[i] = new Painter(renderer[i]);
        }
        painter[1]->DrawInto(surface[1]);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const uint32_t noise = static_cast<uint32_t>(dice());
                for (SDL_Surface* s : surface)
                    static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = noise;
            }
        }
    }
    ~Pair() {
        for (int i = 0; i < 2; ++i) {
            delete painter[i];
            SDL_DestroyRenderer(renderer[i]);
            SDL_FreeSurface(surface[i]);
        }
    }
    template <class Draw>
    void Both(Draw&& draw) {
        for (int i = 0; i < 2; ++i) draw(*painter[i], renderer[i]);
    }
    // The first pixel that differs, or an empty string.
    std::string Difference() {
        for (SDL_Renderer* r : renderer) SDL_RenderFlush(r);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const uint32_t a = static_cast<uint32_t*>(surface[0]->pixels)[y * surface[0]->pitch / 4 + x];
                const uint32_t b = static_cast<uint32_t*>(surface[1]->pixels)[y * surface[1]->pitch / 4 + x];
                if (a != b) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d): renderer %08x, direct %08x", x, y, a, b);
                    return text;
                }
            }
        }
        return {};
    }
};

// Every shape the painter writes itself, in random places, sizes, colours and clips, over noise:
// the pixels must be the renderer's own, bit for bit (both roundings, alpha included).
TEST(PainterDirectTest, WritesTheRenderersOwnPixels) {
    std::mt19937 dice(5);
    std::uniform_real_distribution<float> px(-20, W + 20), size(0.2f, 60), unit(0, 1);
    auto colour = [&] {
        // Opaque, clear and in between, each often.
        const int kind = static_cast<int>(dice() % 4);
        const float a = kind == 0 ? 1 : kind == 1 ? 0.002f : unit(dice);
        return Color{unit(dice), unit(dice), unit(dice), a};
    };
    for (int round = 0; round < 40; ++round) {
        Pair pair(dice);
        for (int op = 0; op < 30; ++op) {
            const int kind = static_cast<int>(dice() % 8);
            const bool blend = dice() % 2 == 0;
            const float x = px(dice), y = px(dice), w = size(dice), h = size(dice);
            const Color c = colour();
            const bool clip = dice() % 3 == 0;
            const SDL_Rect cut{static_cast<int>(dice() % W) - 10, static_cast<int>(dice() % H) - 10,
                               static_cast<int>(dice() % W), static_cast<int>(dice() % H)};
            pair.Both([&](Painter& p, SDL_Renderer* r) {
                SDL_RenderSetClipRect(r, clip ? &cut : nullptr);
                switch (kind) {
                    case 0:
                        p.FillRect(x, y, w, h, c);
                        break;
                    case 1:
                        p.FillRoundedRect(x, y, w, h, std::min(w, h) * 0.3f, c);
                        break;
                    case 2:  // small: stamped when translucent, rows when opaque
                        p.FillEllipse(x, y, w * 0.2f + 1, h * 0.2f + 1, c);
                        break;
                    case 3:
                        p.Triangle({x, y}, {x + w, y + h * 0.3f}, {x + w * 0.2f, y + h}, c);
                        break;
                    case 4:
                        p.FillPie(x, y, w * 0.3f + 1, h * 0.3f + 1, 30, 250, c);
                        break;
                    case 5:
                        p.FillRectPie(x, y, w, h, 10, 300, c);
                        break;
                    case 6: {  // a collected run, blended or written as it is whatever its alpha
                        const auto byte = [](float v) { return static_cast<Uint8>(v * 255); };
                        const SDL_Color sc{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
                        std::vector<SDL_Vertex> v;
                        for (SDL_FPoint q : {SDL_FPoint{x, y}, SDL_FPoint{x + w * 2, y + 3},
                                             SDL_FPoint{x, y + h * 2}, SDL_FPoint{x + w * 2, y + 3},
                                             SDL_FPoint{x + w * 2, y + h * 2}, SDL_FPoint{x, y + h * 2}})
                            v.push_back({q, sc, {0, 0}});
                        p.Flush(v, blend);
                        break;
                    }
                    default:
                        p.Line({x, y}, {x + w, y + h}, 1 + h * 0.2f, c);
                        break;
                }
            });
            const std::string difference = pair.Difference();
            ASSERT_EQ(difference, "") << "round " << round << ", shape " << op << " (kind " << kind << ")";
        }
    }
}

}  // namespace
}  // namespace vx
