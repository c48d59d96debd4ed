#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace vx {
namespace {

TEST(LogEscapeTest, ControlCharactersAndInvalidUtf8BecomeHexEscapes) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"Game data saved!", "Game data saved!"},
        {"clé ✓ 💰", "clé ✓ 💰"},  // valid UTF-8 stays as it is
        {"line\nforged [error] line", "line\\x0Aforged [error] line"},
        {"HTTP/1.1 200 OK\r", "HTTP/1.1 200 OK\\x0D"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"tab\tbell\a", "tab\\x09bell\\x07"},
        {"\x7F", "\\x7F"},
        {"\xFF\xFE", "\\xFF\\xFE"},     // never valid
        {"\x80 alone", "\\x80 alone"},  // stray continuation byte
        {"\xC0\xAF", "\\xC0\\xAF"},     // overlong "/"
        {"\xE2\x9C", "\\xE2\\x9C"},     // cut short at the end
        {"\xE2\x9C"
         "A",
         "\\xE2\\x9CA"},                               // cut short by another character
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Escape(c.in), c.out) << c.out;
}

TEST(LogEscapeTest, EveryMessageIsWrittenAsOneEscapedLine) {
    Log::SetConsole(false);
    Log::ClearRecent();
    Log::Warning("Balance sheet GOLD_URL: row 1 skipped: cell 1 \"\xFF\n[error] fake\" is not a number");
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(
        Log::Recent().back(),
        "[warning] Balance sheet GOLD_URL: row 1 skipped: cell 1 \"\\xFF\\x0A[error] fake\" is not a number");
}

}  // namespace
}  // namespace vx
