#include <gtest/gtest.h>

#include "engine/net/Url.h"

namespace vx {
namespace {

TEST(UrlUnescapeTest, DecodesEscapesAndLeavesInvalidOnesAlone) {
    struct Case {
        std::string_view in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"plain-text_1.2~", "plain-text_1.2~"},
        {"a+b", "a b"},
        {"%41%62%2f%2F", "Ab//"},
        {"utm_source%3Dads%26utm_medium%3Dcpc", "utm_source=ads&utm_medium=cpc"},
        {"caf%C3%A9", "caf\xC3\xA9"},
        {"%2B", "+"},  // an escaped plus stays a plus
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%g1", "%zz%g1"},
        {"%%41", "%A"},
        {"a%00b", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlUnescape(c.in), c.out) << c.in;
}

TEST(EscapeUnsafeUrlCharsTest, KeepsTheQuerysOwnSeparatorsAndEncodesWhatWouldBreakTheAddress) {
    struct Case {
        std::string_view in;
        std::string out;
    };
    const Case cases[] = {
        {"utm_source=ads&utm_medium=c123", "utm_source=ads&utm_medium=c123"},
        {"a%20b/c?d", "a%20b/c?d"},
        {"two words", "two%20words"},
        {"frag#ment", "frag%23ment"},
        {"line\nbreak\t", "line%0Abreak%09"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"<\"{|}\\^`>", "%3C%22%7B%7C%7D%5C%5E%60%3E"},
        {std::string_view("nul\0", 4), "nul%00"},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeUnsafeUrlChars(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vx
