#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;
namespace vx::media {
struct FontFunctions;
}

namespace vx {

/// Renders text with the DejaVu fonts (found by FontFinder) into textures and keeps them while they are used.
/// Texts are rendered white and tinted when drawn, so a colour change costs nothing. A text not
/// drawn for a while is dropped. Without the fonts nothing is drawn (and that is logged once).
class TextCache {
public:
    /// Horizontal placement of the lines of a text with several lines.
    enum class LineAlign { Left, Center, Right };

    struct Text {
        SDL_Texture* texture = nullptr;  // owned by the cache; valid until the next EndFrame
        int width = 0, height = 0;       // pixels
        /// How much of each pixel the glyphs cover (0..255, width × height, row by row) when
        /// the cache keeps it (KeepCoverage); the texture is white with this alpha. Null
        /// otherwise. Valid as long as the texture.
        const uint8_t* coverage = nullptr;
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The text at `pixelSize`, or an empty Text (no texture) when it cannot be drawn.
    Text Get(std::string_view text, int pixelSize, bool bold, LineAlign align = LineAlign::Center);
    /// The coverage of `text` (one Get gave, with coverage) stretched to width × height pixels
    /// as the renderer stretches the text's texture when it copies it at that size (smoothly);
    /// null when that cannot be made. Valid as long as the text's texture.
    const uint8_t* Shrunk(const Text& text, int width, int height);
    /// From now on texts made also keep their coverage (for drawing them without the renderer).
    void KeepCoverage() { keepCoverage_ = true; }
    /// Ends a frame: texts unused for a while are released.
    void EndFrame();
    size_t size() const { return entries_.size(); }
    /// Whether texts can be drawn (loads the font library the first time).
    bool fontsAvailable();

private:
    struct Entry {
        Text text;
        uint64_t lastUsed = 0;
        std::vector<uint8_t> coverage;  // Text::coverage points into it
    };
    TTF_Font* Font(int pixelSize, bool bold);
    /// Loads and starts the font library once; whether it runs.
    bool StartFonts();

    SDL_Renderer* renderer_;
    const media::FontFunctions* ttf_ = nullptr;  // the font library, null when it cannot be loaded
    bool ttfStarted_ = false;
    bool fontsTried_ = false;
    bool warned_ = false;
    bool keepCoverage_ = false;
    uint64_t frame_ = 0;
    std::string key_;  // reused to look entries up without allocating
    std::unordered_map<std::string, Entry> entries_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    // Texts drawn at another size than their own: their stretched coverage, by texture.
    struct Stretched {
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;
    };
    std::unordered_map<const SDL_Texture*, Stretched> shrunk_;
};

}  // namespace vx
