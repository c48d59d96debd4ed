#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PictureStore.h"
#include "fixtures/TestDataDir.h"
#include "game/scenes/UnitGallery.h"

namespace vx {
namespace {

std::shared_ptr<const Picture> Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return PictureStore::Decode(bytes, error);
}

bool SamePixel(const Picture& a, const Picture& b, size_t i) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c])) > 24) return false;
    }
    return true;
}

/// The share of pixels that look different in the two pictures.
double Differing(const Picture& a, const Picture& b) {
    const size_t n = static_cast<size_t>(a.width) * a.height;
    size_t differ = 0;
    for (size_t i = 0; i < n; ++i) differ += SamePixel(a, b, i) ? 0 : 1;
    return static_cast<double>(differ) / static_cast<double>(n);
}

// The art sheet: forty pictures of one size on one backdrop, and no tier that could pass for
// its neighbour (the level badge is left out, so what differs is the figure or the card).
TEST(UnitGalleryTest, WritesEveryTierOnOneBackdropAndNeighbouringTiersDiffer) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    Log::SetConsole(false);
    const std::filesystem::path dir = MakeTestDataDir("vx-gallery") / "sheet";
    std::string error;
    ASSERT_TRUE(gallery::Write(dir, error)) << error;

    const std::vector<std::string> names = gallery::FileNames();
    ASSERT_EQ(names.size(), 40u);
    std::vector<std::shared_ptr<const Picture>> pictures;
    for (const std::string& name : names) {
        auto picture = Load(dir / name);
        ASSERT_NE(picture, nullptr) << name;
        ASSERT_EQ(picture->width, gallery::PICTURE_SIZE) << name;
        ASSERT_EQ(picture->height, gallery::PICTURE_SIZE) << name;
        pictures.push_back(picture);
    }
    EXPECT_EQ(names.front(), "fighter-01.png");
    EXPECT_EQ(names[19], "archer-10.png");
    EXPECT_EQ(names[20], "card-fighter-01.png");

    // The four corners are the shared backdrop in every picture.
    const int s = gallery::PICTURE_SIZE;
    for (size_t k = 1; k < pictures.size(); ++k) {
        for (size_t corner : {size_t{0}, size_t(s - 1), size_t(s) * (s - 1), size_t(s) * s - 1})
            EXPECT_TRUE(SamePixel(*pictures[0], *pictures[k], corner)) << names[k] << " corner " << corner;
    }
    // Each tier against the next, in each of the four rows (fighters, archers and their cards).
    for (size_t row = 0; row < 4; ++row) {
        for (size_t level = 1; level < 10; ++level) {
            const size_t k = row * 10 + level - 1;
            EXPECT_GE(Differing(*pictures[k], *pictures[k + 1]), 0.10) << names[k] << " vs " << names[k + 1];
        }
    }
    RemoveTestDataDir(dir.parent_path());
}

TEST(UnitGalleryTest, AFolderThatCannotBeMadeIsAnError) {
    const std::filesystem::path dir = MakeTestDataDir("vx-gallery");
    std::ofstream(dir / "file") << "x";
    std::string error;
    EXPECT_FALSE(gallery::Write(dir / "file" / "sheet", error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    RemoveTestDataDir(dir);
}

}  // namespace
}  // namespace vx
