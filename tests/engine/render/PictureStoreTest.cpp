/*
 * Checks that downloaded bytes become RGBA pictures, or a null picture with an error text when
 * they are refused. Bad inputs come from fixtures or are bent from a tiny PNG, and the memory test
 * decodes some of them in forked children to compare peaks. The last test follows a decoded
 * picture through the store, from Put to Remove.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/PictureStore.h"
#include "fixtures/TinyPicture.h"

namespace vx {
namespace {

TEST(PictureStoreTest, DecodesDownloadedBytesAndRefusesWhatIsNoPictureOrTooLarge) {
    std::string error;
    std::shared_ptr<const Picture> picture = PictureStore::Decode(testing::TinyPng(), error);
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->width, 4);
    EXPECT_EQ(picture->height, 2);
    ASSERT_EQ(picture->rgba.size(), 4u * 2u * 4u);
    EXPECT_EQ(picture->rgba[0], 255);  // red
    EXPECT_EQ(picture->rgba[1], 0);
    EXPECT_EQ(picture->rgba[3], 255);  // opaque

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> huge = testing::TinyPng();
    // A PNG keeps its width as a big-endian number here, after the signature and the IHDR chunk's
    // length and type: 0x000186a0.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xa0;  // 100000 pixels wide
    std::vector<uint8_t> cut = testing::TinyPng();
    // Keeps the 33 bytes of signature and IHDR and stops inside the next chunk's header, so the
    // size can be read but no pixels follow.
    cut.resize(40);
    const std::vector<uint8_t> webp = {'R', 'I', 'F', 'F', 30,  0,   0,   0,
                                       'W', 'E', 'B', 'P', 'V', 'P', '8', ' '};
    const Case cases[] = {{"empty", {}},
                          {"text", {'<', 'h', 't', 'm', 'l', '>'}},
                          {"truncated", cut},
                          {"huge", huge},
                          {"BMP", testing::BmpBomb()},
                          {"GIF", testing::GifBomb()},
                          {"WebP", webp},
                          {"huge JPEG", testing::JpegBomb()}};
    for (const Case& c : cases) {
        // Emptied each round, or the last case's message would pass the check for this one.
        error.clear();
        EXPECT_EQ(PictureStore::Decode(c.bytes, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PictureStoreTest, AJpegIsReadAsWellAsAPng) {
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(red, nullptr);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    std::vector<uint8_t> jpeg(64 * 1024);
    SDL_RWops* out = SDL_RWFromMem(jpeg.data(), static_cast<int>(jpeg.size()));
    // The 0 leaves the stream open, so its position can still be read as the number of bytes
    // written.
    ASSERT_EQ(IMG_SaveJPG_RW(red, out, 0, 90), 0) << IMG_GetError();
    jpeg.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(red);
    std::string error;
    auto picture = PictureStore::Decode(jpeg, error);
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->width, 8);
    EXPECT_EQ(picture->height, 4);
    EXPECT_GT(picture->rgba[0], 200);  // red, give or take the compression
}

/// The most memory (KiB) a fresh copy of this process reaches decoding `bytes`.
long PeakKibDecoding(const std::vector<uint8_t>& bytes) {
    // A child has a peak of its own, whereas this process's peak never falls and would hide later
    // decodes behind earlier ones.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::string error;
        const bool decoded = PictureStore::Decode(bytes, error) != nullptr;
        ::_exit(decoded ? 1 : 0);
    }
    int status = 0;
    rusage use{};
    // The failed fork is tested first, because wait4 with -1 would wait for any child.
    if (pid < 0 || ::wait4(pid, &status, 0, &use) != pid) return -1;
    return use.ru_maxrss;
}

TEST(PictureStoreTest, ASmallFileClaimingAHugePictureCostsNoMemory) {
    std::string error;
    ASSERT_NE(PictureStore::Decode(testing::TinyPng(), error), nullptr);  // the decoders are loaded
    // Stands for the process itself plus a trivial decode; only what a peak adds to it is judged,
    // with 32 MiB as the limit.
    const long baseline = PeakKibDecoding(testing::TinyPng());
    ASSERT_GT(baseline, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"BMP", testing::BmpBomb()}, Case{"GIF", testing::GifBomb()},
                          Case{"JPEG", testing::JpegBomb()}}) {
        const long peak = PeakKibDecoding(c.bytes);
        ASSERT_GT(peak, 0) << c.what;
        EXPECT_LT(peak - baseline, 32 * 1024) << c.what << ": " << (peak - baseline) / 1024 << " MiB more";
    }
}

TEST(PictureStoreTest, SpritesNameStoredPictures) {
    std::string error;
    auto picture = PictureStore::Decode(testing::TinyPng(), error);
    const std::string sprite = PictureStore::Put("banner", picture);
    EXPECT_EQ(sprite, "picture:banner");
    EXPECT_EQ(PictureStore::Find(sprite), picture);
    EXPECT_EQ(PictureStore::Find("banner"), nullptr);  // a drawn sprite's name, not a picture
    // Remove takes the bare name given to Put, while Find takes the prefixed one. The local
    // pointer still holds the picture, so only the lookup ends.
    PictureStore::Remove("banner");
    EXPECT_EQ(PictureStore::Find(sprite), nullptr);
}

}  // namespace
}  // namespace vx
