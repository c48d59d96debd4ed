/*
 * Checks URL unescaping and percent-encoding with tables of inputs and expected outputs, then
 * feeds encoded values back through the decoder to show that the two agree.
 */
#include <gtest/gtest.h>

#include "engine/net/Url.h"

namespace vx {
namespace {

TEST(UrlUnescapeTest, DecodesEscapesAndLeavesInvalidOnesAlone) {
    struct Case {
        std::string_view in;
        std::string out;
    };
    // A percent sign without two hex digits after it is kept as it stands. In "%%41" the first
    // sign stays and "%41" decodes, giving "%A". The NUL case passes a length because a plain
    // literal would end at the NUL.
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

TEST(PercentEncodeTest, AQueryValueCanHoldAnyBytesWithoutChangingTheAddress) {
    struct Case {
        std::string_view in;
        std::string out;
    };
    const Case cases[] = {
        {"com.vantrix.game", "com.vantrix.game"},
        {"A-z_0.9~", "A-z_0.9~"},
        {"com.x&utm_source=evil", "com.x%26utm_source%3Devil"},
        {"utm_source=ads&utm_medium=c123", "utm_source%3Dads%26utm_medium%3Dc123"},
        {"50%", "50%25"},
        {"two words", "two%20words"},
        {"frag#ment?q", "frag%23ment%3Fq"},
        {"line\nbreak\t", "line%0Abreak%09"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"/+", "%2F%2B"},
        {std::string_view("nul\0", 4), "nul%00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
        // The round trip works although unescaping turns "+" into a space, because encoding writes
        // a plus as "%2B" and a space as "%20".
        EXPECT_EQ(UrlUnescape(PercentEncode(c.in)), c.in) << "decodes back: " << c.in;
    }
}

}  // namespace
}  // namespace vx
