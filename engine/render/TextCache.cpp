#include "engine/render/TextCache.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/MediaLibraries.h"
#include "engine/render/FontFinder.h"

namespace vx {
namespace {
constexpr uint64_t KEEP_FRAMES = 120;  // a text unused this long is released
constexpr size_t MAX_ENTRIES = 1024;   // counters that change every frame must not pile up
constexpr size_t MAX_FONTS = 32;       // sizes change only when the window is resized
constexpr int MAX_PIXEL_SIZE = 400;
// The alpha of a white text's pixels, or nothing when the surface is not a white text with
// alpha (it is then drawn only through its texture).
void CoverageOf(const SDL_Surface& surface, std::vector<uint8_t>& coverage) {
    coverage.clear();
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 || surface.w <= 0 || surface.h <= 0) return;
    coverage.resize(static_cast<size_t>(surface.w) * static_cast<size_t>(surface.h));
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                                            static_cast<ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu) {
                coverage.clear();
                return;
            }
            coverage[static_cast<size_t>(y) * static_cast<size_t>(surface.w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(row[x] >> 24);
        }
    }
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    entries_.reserve(256);
    key_.reserve(128);
}

bool TextCache::StartFonts() {
    if (fontsTried_) return ttfStarted_;
    fontsTried_ = true;
    // The font library is loaded with the first text, not with the renderer: a renderer made
    // for screenshots that are never taken loads nothing.
    ttf_ = media::Fonts();
    // TTF_Init counts its callers, so every cache starts and stops it once.
    ttfStarted_ = ttf_ && ttf_->Init() == 0;
    if (ttf_ && !ttfStarted_) Log::Warning(std::string("Text rendering is off: ") + TTF_GetError());
    if (!ttf_) Log::Warning("Text rendering is off: no font library");
    return ttfStarted_;
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) {
        if (e.text.texture) SDL_DestroyTexture(e.text.texture);
    }
    for (auto& [key, font] : fonts_) {
        if (font) ttf_->CloseFont(font);
    }
    if (ttfStarted_) ttf_->Quit();
}

bool TextCache::fontsAvailable() {
    std::error_code ec;
    return StartFonts() && std::filesystem::exists(FontFinder::Regular(), ec) &&
           std::filesystem::exists(FontFinder::Bold(), ec);
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    if (!StartFonts()) return nullptr;
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (fonts_.size() >= MAX_FONTS) {
        for (auto& [k, font] : fonts_) {
            if (font) ttf_->CloseFont(font);
        }
        fonts_.clear();
    }
    TTF_Font* font = ttf_->OpenFont((bold ? FontFinder::Bold() : FontFinder::Regular()).c_str(), pixelSize);
    if (!font && !warned_) {
        warned_ = true;
        Log::Warning(std::string("Cannot open the game's font; text is not drawn: ") + TTF_GetError());
    }
    // A missing font is remembered as missing, so it is not looked for again every frame.
    fonts_[key] = font;
    return font;
}

TextCache::Text TextCache::Get(std::string_view text, int pixelSize, bool bold, LineAlign align) {
    if (text.empty() || pixelSize <= 0) return {};
    pixelSize = std::min(pixelSize, MAX_PIXEL_SIZE);
    key_.assign(text);
    key_ += '\x1f';
    key_ += std::to_string(pixelSize);
    key_ += bold ? 'b' : 'r';
    key_ += static_cast<char>('0' + static_cast<int>(align));
    if (auto it = entries_.find(key_); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.text;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = Font(pixelSize, bold)) {
        const bool multiline = text.find('\n') != std::string_view::npos;
        if (multiline) {
            ttf_->SetFontWrappedAlign(font, align == LineAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                            : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
        }
        const std::string s(text);
        const SDL_Color white{255, 255, 255, 255};
        // Wrapping at width 0 breaks only at the text's own line breaks.
        SDL_Surface* surface = multiline ? ttf_->RenderUTF8_Blended_Wrapped(font, s.c_str(), white, 0)
                                         : ttf_->RenderUTF8_Blended(font, s.c_str(), white);
        if (surface) {
            entry.text.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.text.width = surface->w;
            entry.text.height = surface->h;
            if (keepCoverage_ && entry.text.texture) CoverageOf(*surface, entry.coverage);
            SDL_FreeSurface(surface);
            if (entry.text.texture) {
                SDL_SetTextureBlendMode(entry.text.texture, SDL_BLENDMODE_BLEND);
                // Texts shrunk to fit their box (and the growing title) stay smooth.
                SDL_SetTextureScaleMode(entry.text.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // A text that cannot be drawn is kept as empty, so it is not tried again every frame.
    Entry& kept = entries_.emplace(key_, std::move(entry)).first->second;
    if (!kept.coverage.empty()) kept.text.coverage = kept.coverage.data();
    return kept.text;
}

const uint8_t* TextCache::Shrunk(const Text& text, int width, int height) {
    if (!text.coverage || !text.texture || width <= 0 || height <= 0) return nullptr;
    if (width == text.width && height == text.height) return text.coverage;
    Stretched& s = shrunk_[text.texture];
    if (s.width == width && s.height == height && !s.coverage.empty()) return s.coverage.data();
    s = {};
    // The renderer stretches a blended copy's texture smoothly into a picture of the target
    // size first and copies that: the same stretch of the same pixels, kept.
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormat(0, text.width, text.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (from && to) {
        for (int y = 0; y < text.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(from->pixels) +
                                                    static_cast<ptrdiff_t>(y) * from->pitch);
            const uint8_t* cover = text.coverage + static_cast<ptrdiff_t>(y) * text.width;
            for (int x = 0; x < text.width; ++x) row[x] = 0xFFFFFFu | static_cast<uint32_t>(cover[x]) << 24;
        }
        if (SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
            s.width = width;
            s.height = height;
            CoverageOf(*to, s.coverage);
        }
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (s.coverage.empty()) {
        shrunk_.erase(text.texture);
        return nullptr;
    }
    return s.coverage.data();
}

void TextCache::EndFrame() {
    ++frame_;
    const bool crowded = entries_.size() > MAX_ENTRIES;
    if (!crowded && frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const uint64_t idle = frame_ - it->second.lastUsed;
        if (idle > KEEP_FRAMES || (crowded && idle > 1)) {
            if (it->second.text.texture) {
                shrunk_.erase(it->second.text.texture);
                SDL_DestroyTexture(it->second.text.texture);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vx
