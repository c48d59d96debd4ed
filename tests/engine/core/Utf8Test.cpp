/*
 * Checks that text of unknown origin is turned into valid UTF-8, and that long text is shortened
 * without splitting a character.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"

namespace vx {
namespace {

const std::string BAD = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8Test, EveryByteOutsideAWellFormedSequenceBecomesTheReplacementCharacter) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Replacement goes byte by byte, not once per broken sequence: the two bytes of a cut-off E2
    // 82 give two marks, and the four of F4 90 80 80 give four.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
        {"\xFF\xFE"
         "Bad",
         BAD + BAD + "Bad"},
        {"cut \xC3", "cut " + BAD},
        {"cut \xE2\x82", "cut " + BAD + BAD},
        {"stray \x80", "stray " + BAD},
        {"overlong \xC0\xAF \xE0\x80\xAF", "overlong " + BAD + BAD + " " + BAD + BAD + BAD},
        {"surrogate \xED\xA0\x80", "surrogate " + BAD + BAD + BAD},
        {"past the end \xF4\x90\x80\x80", "past the end " + BAD + BAD + BAD + BAD},
        {std::string("nul\0ok", 6), std::string("nul\0ok", 6)},
    };
    for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.in), c.out) << c.in;
}

TEST(Utf8Test, AnExcerptIsTheStartAndTheWholeLengthCutBetweenCharacters) {
    EXPECT_EQ(Excerpt("short", 200), "short");
    EXPECT_EQ(Excerpt(std::string(200, 'a'), 200), std::string(200, 'a'));
    // The byte count in the suffix is that of the whole text. Below, a limit of 3 falls inside the
    // character at bytes 3 and 4, so two bytes are kept.
    EXPECT_EQ(Excerpt(std::string(201, 'a'), 200), std::string(200, 'a') + " ... (201 bytes)");
    // A two-byte character across the cut is left out whole.
    EXPECT_EQ(Excerpt("ab\xC3\xA9"
                      "cd",
                      3),
              "ab ... (6 bytes)");
}

}  // namespace
}  // namespace vx
