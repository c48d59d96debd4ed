#include <gtest/gtest.h>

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
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xa0;  // 100000 pixels wide
    std::vector<uint8_t> cut = testing::TinyPng();
    cut.resize(40);
    const Case cases[] = {
        {"empty", {}}, {"text", {'<', 'h', 't', 'm', 'l', '>'}}, {"truncated", cut}, {"huge", huge}};
    for (const Case& c : cases) {
        error.clear();
        EXPECT_EQ(PictureStore::Decode(c.bytes, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PictureStoreTest, SpritesNameStoredPictures) {
    std::string error;
    auto picture = PictureStore::Decode(testing::TinyPng(), error);
    const std::string sprite = PictureStore::Put("banner", picture);
    EXPECT_EQ(sprite, "picture:banner");
    EXPECT_EQ(PictureStore::Find(sprite), picture);
    EXPECT_EQ(PictureStore::Find("banner"), nullptr);  // a drawn sprite's name, not a picture
    PictureStore::Remove("banner");
    EXPECT_EQ(PictureStore::Find(sprite), nullptr);
}

}  // namespace
}  // namespace vx
