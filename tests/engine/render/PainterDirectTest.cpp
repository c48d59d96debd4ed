#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/TextCache.h"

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

// Texts copied by the painter from their coverage against the renderer's copies of their
// textures: untinted (the renderer's per-pixel alpha blit), tinted, translucent, black shadows,
// at fractional and negative places, clipped.
TEST(PainterDirectTest, CopiesTextsAsTheRenderer) {
    std::mt19937 dice(9);
    Pair pair(dice);
    TextCache through(pair.renderer[0]), direct(pair.renderer[1]);
    direct.KeepCoverage();
    if (!through.fontsAvailable()) GTEST_SKIP() << "no fonts";
    std::uniform_real_distribution<float> place(-40, W), unit(0, 1);
    int shrunkDrawn = 0;
    const char* words[] = {"Fight!", "12,345", "Level 3", "gold"};
    for (int op = 0; op < 400; ++op) {
        const char* word = words[dice() % 4];
        const int size = 8 + static_cast<int>(dice() % 30);
        const bool bold = dice() % 2 == 0;
        const TextCache::Text a = through.Get(word, size, bold), b = direct.Get(word, size, bold);
        ASSERT_TRUE(a.texture && b.coverage);
        ASSERT_EQ(a.width, b.width);
        const int kind = static_cast<int>(dice() % 4);
        const auto byte = [&] { return static_cast<Uint8>(dice() % 256); };
        SDL_Color tint = kind == 0   ? SDL_Color{255, 255, 255, 255}
                         : kind == 1 ? SDL_Color{0, 0, 0, byte()}
                         : kind == 2 ? SDL_Color{byte(), byte(), byte(), 255}
                                     : SDL_Color{byte(), byte(), byte(), byte()};
        const float x = place(dice), y = place(dice);
        const SDL_Rect cut{static_cast<int>(dice() % W) - 10, static_cast<int>(dice() % H) - 10,
                           static_cast<int>(dice() % W), static_cast<int>(dice() % H)};
        const bool clip = dice() % 3 == 0;
        for (SDL_Renderer* r : pair.renderer) SDL_RenderSetClipRect(r, clip ? &cut : nullptr);
        SDL_SetTextureColorMod(a.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(a.texture, tint.a);
        // Every third one shrunk, as a text too wide for its box is, and then only where it
        // lands whole inside the clip.
        const bool shrunk = op % 3 == 0;
        const float k = shrunk ? 0.5f + 0.5f * unit(dice) : 1;
        SDL_FRect to{x, y, static_cast<float>(a.width) * k, static_cast<float>(a.height) * k};
        if (shrunk) {  // mostly inside the picture
            to.x = -2 + unit(dice) * (W - to.w + 4);
            to.y = -2 + unit(dice) * (H - to.h + 4);
        }
        const int w = static_cast<int>(to.w), h = static_cast<int>(to.h);
        const uint8_t* coverage = shrunk ? direct.Shrunk(b, w, h) : b.coverage;
        ASSERT_TRUE(coverage);
        if (!pair.painter[1]->CopyText(coverage, w, h, to.x, to.y, tint, shrunk)) {
            ASSERT_TRUE(shrunk);
            continue;
        }
        SDL_RenderCopyF(pair.renderer[0], a.texture, nullptr, &to);
        const std::string difference = pair.Difference();
        ASSERT_EQ(difference, "") << "text " << op << " (kind " << kind << ") at " << to.x << ", " << to.y
                                  << (shrunk ? " shrunk" : "");
        shrunkDrawn += shrunk ? 1 : 0;
    }
    EXPECT_GT(shrunkDrawn, 40);  // the shrunk ones were compared too, not all left out
}

}  // namespace
}  // namespace vx
