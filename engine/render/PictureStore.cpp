/*
 * Decodes PNG and JPEG bytes into plain RGBA pixels and keeps the results in a map that belongs to
 * the current session. Decode reads the size from the raw header, refuses a bad one, and only then
 * lets the image library unpack. It stores nothing itself: the caller passes the picture to Put,
 * whose returned sprite string is what Find later accepts. Pictures are shared pointers, so one
 * taken out of the map lives on while somebody holds it.
 */
#include "engine/render/PictureStore.h"

#include <SDL.h>

#include <cstring>
#include <map>

#include "engine/core/SessionLocals.h"
#include "engine/platform/MediaLibraries.h"

namespace vx {
namespace {

// The current session's pictures: each game shows the campaign art it downloaded itself.
struct Pictures {
    std::map<std::string, std::shared_ptr<const Picture>, std::less<>> byName;
};

// Fetched anew on each call instead of being kept, so Put, Find, Remove and Clear act on the
// session that is current at that moment.
std::map<std::string, std::shared_ptr<const Picture>, std::less<>>& Store() {
    return SessionLocals::Current().Get<Pictures>().byName;
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The sides are tested before the product, so w * h is computed only for values up to 8192 and
// cannot overflow. 8192 × 2048 is exactly MAX_PIXELS and passes; 8192 × 8192 has legal sides but
// too many pixels.
bool TooLarge(int64_t w, int64_t h) {
    return w <= 0 || h <= 0 || w > PictureStore::MAX_SIDE || h > PictureStore::MAX_SIDE ||
           w * h > PictureStore::MAX_PIXELS;
}

uint32_t BigEndian16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | uint32_t{p[1]};
}

// The size a JPEG's frame header (its SOF marker) gives, read by walking the markers before the
// first scan. False when there is none before the picture data starts.
bool JpegSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h) {
    size_t at = 2;  // after the start-of-image marker
    // Four bytes are the marker and the length after it, so reading the length below stays inside
    // the buffer.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // markers without a length
        if (marker == 0xD9 || marker == 0xDA) return false;                  // the end, or the data
        // The length counts its own two bytes, so a value below 2 is malformed. With a segment at
        // 2 and length 16, `at` is 4 here and the next marker is expected at 20.
        const size_t length = BigEndian16(&b[at]);
        if (length < 2) return false;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // From `at`: two bytes of length, one of sample precision, two of height, two of
            // width, seven in all. Height comes before width.
            if (at + 7 > b.size()) return false;
            h = BigEndian16(&b[at + 3]);
            w = BigEndian16(&b[at + 5]);
            return true;
        }
        at += length;
    }
    return false;
}

}  // namespace

std::shared_ptr<const Picture> PictureStore::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "empty picture";
        return nullptr;
    }
    // Both formats say their size up front: a huge picture is refused before it is unpacked.
    static constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const char* type = nullptr;
    int64_t w = 0, h = 0;
    // 24 bytes hold the signature (8), the first chunk's length and type (4 + 4), then width at 16
    // and height at 20.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) {
        type = "PNG";
        w = BigEndian32(&bytes[16]);
        h = BigEndian32(&bytes[20]);
    } else if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        type = "JPG";
        if (!JpegSize(bytes, w, h)) {
            error = "not a picture: a JPEG without its size before its data";
            return nullptr;
        }
    } else {
        error = "not a picture: neither PNG nor JPEG";
        return nullptr;
    }
    if (TooLarge(w, h)) {
        error = "picture too large";
        return nullptr;
    }
    // The stream reads `bytes` in place without copying, so the vector has to stay alive until
    // loading is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    const media::ImageFunctions* images = media::Images();
    if (!images) {
        // Closed by hand only on this path: the 1 passed to LoadTyped_RW makes the loader close
        // the stream, even when it fails.
        SDL_RWclose(rw);
        error = "no picture library";
        return nullptr;
    }
    // The decoder of the format just checked, never one guessed from the bytes.
    SDL_Surface* loaded = images->LoadTyped_RW(rw, 1, type);
    if (!loaded) {
        error = std::string("not a picture: ") + IMG_GetError();
        return nullptr;
    }
    // Checked again on the real surface, because the first check trusted a size parsed here and
    // not the decoder's own.
    if (TooLarge(loaded->w, loaded->h)) {
        SDL_FreeSurface(loaded);
        error = "picture too large";
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // R,G,B,A in memory
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    picture->rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row may be padded: `pitch` can exceed width * 4, while
    // the stored picture has no gaps.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(picture->rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

// Put("map", p) returns "picture:map". Whoever still holds the replaced picture keeps it intact.
std::string PictureStore::Put(const std::string& name, std::shared_ptr<const Picture> picture) {
    Store()[name] = std::move(picture);
    return std::string(SPRITE_PREFIX) + name;
}

std::shared_ptr<const Picture> PictureStore::Find(std::string_view sprite) {
    // A sprite shorter than the prefix just compares unequal, and passing this test guarantees
    // that the substr below starts within the string.
    if (sprite.substr(0, SPRITE_PREFIX.size()) != SPRITE_PREFIX) return nullptr;
    auto& store = Store();
    auto it = store.find(sprite.substr(SPRITE_PREFIX.size()));
    return it == store.end() ? nullptr : it->second;
}

void PictureStore::Remove(const std::string& name) {
    Store().erase(name);
}

void PictureStore::Clear() {
    Store().clear();
}

}  // namespace vx
