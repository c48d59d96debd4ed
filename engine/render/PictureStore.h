#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

/// A decoded picture: width × height pixels, 4 bytes each (R, G, B, A), rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// Pictures that arrive at run time (downloaded campaign art), by name, kept per session. An Image shows one
/// by having the sprite "picture:" + name; the renderer looks it up while drawing.
class PictureStore {
public:
    static constexpr std::string_view SPRITE_PREFIX = "picture:";
    /// Pictures with more pixels than this (16 megapixels) are refused (a small file can unpack to
    /// a huge one).
    static constexpr int64_t MAX_PIXELS = 4096LL * 4096LL;
    static constexpr int MAX_SIDE = 8192;

    /// Decodes PNG or JPEG bytes. The size the header gives is checked before anything is
    /// unpacked, so a small file claiming a huge picture costs nothing; other formats are refused
    /// (their decoders allocate the whole picture before a size check could run). Null, with
    /// `error` set, for bytes that are not such a picture or one that is too large.
    static std::shared_ptr<const Picture> Decode(const std::vector<uint8_t>& bytes, std::string& error);

    /// Stores `picture` under `name` (replacing what was there) and gives the sprite to show it.
    static std::string Put(const std::string& name, std::shared_ptr<const Picture> picture);
    /// The picture behind a sprite ("picture:" + name), or null.
    static std::shared_ptr<const Picture> Find(std::string_view sprite);
    static void Remove(const std::string& name);
    static void Clear();
};

}  // namespace vx
