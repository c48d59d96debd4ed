/*
 * Covers three JSON helpers: parsing that reports failure as an empty optional plus a logged
 * warning, field lookup that returns a fallback instead of throwing, and dumping that tolerates
 * invalid UTF-8.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/Json.h"

namespace vx {
namespace {

using ::testing::HasSubstr;

TEST(JsonTest, ParseJsonRejectsMalformedInputWithAWarning) {
    Log::SetConsole(false);
    auto good = ParseJson(R"({"ad": {"url": "http://x"}, "n": [1, 2]})");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["n"].size(), 2u);

    for (std::string_view bad : {"", "{", R"({"a":})", "nul", "{\"a\": 1} trailing", "<html>"}) {
        // Clearing first ties the single expected message to this input; without it, warnings from
        // earlier inputs would add up.
        Log::ClearRecent();
        EXPECT_FALSE(ParseJson(bad).has_value()) << bad;
        ASSERT_EQ(Log::Messages().size(), 1u) << bad;
        EXPECT_THAT(Log::Messages().front(), HasSubstr("Malformed JSON")) << bad;
    }
}

TEST(JsonTest, JsonFieldFallsBackOnMissingOrMistypedFields) {
    const auto object = nlohmann::json::parse(R"({
        "count": 3, "whole": 4.0, "half": 2.5, "huge": 1e30, "big": 5000000000, "negative": -1,
        "name": "Ada", "flag": true, "ratio": 0.25, "list": [1], "null": null
    })");
    // The type of the fallback selects the type wanted, so -1 asks for an int.
    EXPECT_EQ(JsonField(object, "count", -1), 3);
    // A float converts only if the int can hold it exactly: 4.0 gives 4, while 2.5 has a fraction
    // and 1e30 is out of range. 5000000000 exceeds 2147483647, so it needs long long.
    EXPECT_EQ(JsonField(object, "whole", -1), 4);
    EXPECT_EQ(JsonField(object, "half", -1), -1);
    EXPECT_EQ(JsonField(object, "huge", -1), -1);
    EXPECT_EQ(JsonField(object, "big", -1), -1);
    EXPECT_EQ(JsonField<long long>(object, "big", -1), 5000000000LL);
    EXPECT_EQ(JsonField<unsigned>(object, "negative", 7u), 7u);
    EXPECT_EQ(JsonField(object, "name", -1), -1);
    EXPECT_EQ(JsonField(object, "flag", -1), -1);
    EXPECT_EQ(JsonField(object, "missing", -1), -1);

    EXPECT_EQ(JsonField(object, "name", "none"), "Ada");
    EXPECT_EQ(JsonField(object, "count", "none"), "none");
    // An explicit null counts as mistyped, just like a field of another type.
    EXPECT_EQ(JsonField(object, "null", std::string("none")), "none");

    EXPECT_TRUE(JsonField(object, "flag", false));
    EXPECT_FALSE(JsonField(object, "count", false));
    EXPECT_DOUBLE_EQ(JsonField(object, "ratio", 1.0), 0.25);
    // Integers widen to double, but a number is not accepted as a bool.
    EXPECT_DOUBLE_EQ(JsonField(object, "count", 1.0), 3.0);
    EXPECT_DOUBLE_EQ(JsonField(object, "name", 1.0), 1.0);
    EXPECT_EQ(JsonField(object, "list", nlohmann::json()), nlohmann::json::array({1}));

    // Not an object at all.
    EXPECT_EQ(JsonField(nlohmann::json::array({1, 2}), "count", -1), -1);
    EXPECT_EQ(JsonField(nlohmann::json("text"), "name", "none"), "none");
}

TEST(JsonTest, DumpJsonReplacesInvalidUtf8InsteadOfThrowing) {
    nlohmann::json value = {{"status", "HTTP/1.1 200 \xFF\xC0 OK"}, {"ok", "clé"}};
    EXPECT_THROW(value.dump(), nlohmann::json::type_error) << "the reason DumpJson exists";
    std::string text;
    ASSERT_NO_THROW(text = DumpJson(value));
    // Neither 0xFF nor 0xC0 can occur in UTF-8, so each becomes its own U+FFFD, the bytes EF BF
    // BD. The keys come out sorted, which puts "ok" before "status".
    EXPECT_EQ(text, "{\"ok\":\"clé\",\"status\":\"HTTP/1.1 200 \xEF\xBF\xBD\xEF\xBF\xBD OK\"}");
    EXPECT_TRUE(nlohmann::json::accept(text));
}

}  // namespace
}  // namespace vx
